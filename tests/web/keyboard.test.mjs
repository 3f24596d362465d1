// The page by keys alone: F10 leaves the game for the footer's buttons,
// Tab goes from one to the next and the game hears none of their keys, F10
// or Esc gives it the keys again; the settings and the replays panels
// opened, used and closed by keys, the focus in a panel as it opens and
// back on the game as it closes, an open panel's Esc never the game's; F10
// bound in the settings is refused, since it is the page's.
import {test} from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import {pageAndBrowser, openPage} from './page.mjs';
import {pageDir, pictureShown, root} from './script.mjs';

const web = pageAndBrowser(pageDir);

async function newPage() {
  const context = await web.browser.newContext({viewport: {width: 960, height: 760}});
  const page = await openPage(web.browser, web.url, context);
  await pictureShown(page);
  // The title is up: its picture stands until a key.
  await page.waitForTimeout(1000);
  return page;
}

const focused = (page) => page.evaluate(() => (document.activeElement === document.body ? 'game' : document.activeElement.id));

// A hash of the game's picture (its indices: the title's colour sweep is
// the palette's and leaves them be).
const hashOfPicture = `(() => {
  const fb = HEAPU8.subarray(Module._blockwell_test_framebuffer(), Module._blockwell_test_framebuffer() + 64000);
  let h = 2166136261;
  for (const v of fb) h = Math.imul(h ^ v, 16777619) >>> 0;
  return h;
})()`;
const pictureHash = (page) => page.evaluate(hashOfPicture);

// The title's picture still there a while after the keys given: they did
// not reach the game (any key leaves the title for the menu).
async function assertTitleStands(page, title, what) {
  await page.waitForTimeout(800);
  assert.equal(await pictureHash(page), title, `${what} reached the game`);
}

test('F10 leaves the game for the footer, Tab goes along it and its keys are not the game\'s, F10 and Esc give the keys back', async () => {
  const page = await newPage();
  const title = await pictureHash(page);
  await page.keyboard.press('F10');
  assert.equal(await focused(page), 'replays-button');
  const order = [];
  for (let i = 0; i < 3; i++) {
    await page.keyboard.press('Tab');
    order.push(await focused(page));
  }
  assert.deepEqual(order, ['licenses', 'settings-button', 'full']);
  await page.keyboard.press('Shift+Tab');
  assert.equal(await focused(page), 'settings-button');
  await page.keyboard.press('x');
  await page.keyboard.press('ArrowDown');
  await assertTitleStands(page, title, 'x and Down on a footer button');
  await page.keyboard.press('F10');
  assert.equal(await focused(page), 'game');
  await assertTitleStands(page, title, 'F10');
  await page.keyboard.press('F10');
  assert.equal(await focused(page), 'replays-button');
  await page.keyboard.press('Escape');
  assert.equal(await focused(page), 'game');
  await assertTitleStands(page, title, 'Esc on a footer button');
  // The game's keys are the game's again.
  await page.keyboard.press('x');
  await page.waitForFunction(`${hashOfPicture} !== ${title}`, null, {timeout: 5000});
  assert.deepEqual(page.problems, []);
  await page.context().close();
});

test('the settings by keys alone: opened with the focus in the panel, filled, kept, closed by Esc with the keys the game\'s', async () => {
  const page = await newPage();
  const title = await pictureHash(page);
  await page.keyboard.press('F10');
  await page.keyboard.press('Tab');
  await page.keyboard.press('Tab');
  assert.equal(await focused(page), 'settings-button');
  await page.keyboard.press('Enter');
  await page.locator('#settings').waitFor({state: 'visible'});
  assert.equal(await page.getAttribute('#settings-button', 'aria-expanded'), 'true');
  assert.equal(await focused(page), 'settings-volume');
  await page.keyboard.press('Home');
  assert.equal(await page.inputValue('#settings-volume'), '0');
  await page.keyboard.press('Tab');
  assert.equal(await focused(page), 'settings-picture');
  await page.keyboard.press('Tab');
  assert.equal(await focused(page), 'settings-pause');
  await page.keyboard.press('Space');
  assert.equal(await page.isChecked('#settings-pause'), false);
  await page.keyboard.press('Tab');
  assert.equal(await focused(page), 'settings-motion');
  await page.keyboard.press('Space');
  assert.equal(await page.isChecked('#settings-motion'), true);
  await page.keyboard.press('Tab');
  assert.equal(await focused(page), 'settings-lists');
  // F10 here is a binding the settings refuse: it is the page's key.
  await page.keyboard.type('key.left = A\nkey.enter = F10');
  await page.keyboard.press('Tab');
  assert.equal(await focused(page), 'settings-keep');
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => document.getElementById('settings-said').textContent !== '');
  const said = await page.textContent('#settings-said');
  assert.match(said, /^line 2: key\.enter: 'F10' is the browser page's key to its own buttons: it cannot be bound/m);
  const kept = await page.evaluate(() => localStorage.getItem('blockwell.ini'));
  assert.match(kept, /^music_volume = 0$/m);
  assert.match(kept, /^pause_when_inactive = no$/m);
  assert.match(kept, /^key\.left = A$/m);
  assert.equal(await page.evaluate(() => localStorage.getItem('blockwell.reduce-motion')), 'yes');
  await page.keyboard.press('Escape');
  await page.locator('#settings').waitFor({state: 'hidden'});
  assert.equal(await page.getAttribute('#settings-button', 'aria-expanded'), 'false');
  assert.equal(await focused(page), 'game');
  await assertTitleStands(page, title, 'The keys in the panel and its Esc');
  assert.deepEqual(page.problems, []);
  await page.context().close();
});

test('the replays by keys alone: opened with the focus in the panel, closed by Close or Esc, a replay picked to watch', async () => {
  const page = await newPage();
  // The file picker caught from now on: a key press reaches the page
  // sooner than a click, before a catch asked for only then is in place.
  const chooserShown = new Promise((resolve) => page.once('filechooser', resolve));
  const title = await pictureHash(page);
  await page.keyboard.press('F10');
  assert.equal(await focused(page), 'replays-button');
  await page.keyboard.press('Enter');
  await page.locator('#replays').waitFor({state: 'visible'});
  assert.equal(await focused(page), 'watch-replay');
  await page.keyboard.press('Tab');
  assert.equal(await focused(page), 'prove-replays');
  // Along the panel to its Close (past the kept replays' buttons, if any).
  for (let i = 0; i < 20 && (await focused(page)) !== 'replays-close'; i++) await page.keyboard.press('Tab');
  assert.equal(await focused(page), 'replays-close');
  await page.keyboard.press('Enter');
  await page.locator('#replays').waitFor({state: 'hidden'});
  assert.equal(await focused(page), 'game');
  await assertTitleStands(page, title, 'The keys in the panel');

  // Opened again, Esc closes it and is not the game's.
  await page.keyboard.press('F10');
  await page.keyboard.press('Enter');
  await page.locator('#replays').waitFor({state: 'visible'});
  await page.keyboard.press('Escape');
  await page.locator('#replays').waitFor({state: 'hidden'});
  assert.equal(await focused(page), 'game');
  await assertTitleStands(page, title, 'Esc in the panel');

  // And used: a replay picked by keys is watched.
  await page.waitForFunction(() => Module.blockwellStorage && Module.blockwellStorage.db);
  await page.keyboard.press('F10');
  await page.keyboard.press('Enter');
  assert.equal(await focused(page), 'watch-replay');
  await page.keyboard.press('Enter');
  const chooser = await chooserShown;
  await Promise.all([page.waitForURL(/[?&]watch=/), chooser.setFiles(path.join(root, 'tests/fixtures/replays/drops.bwreplay'))]);
  await pictureShown(page);
  await page.waitForFunction(() => document.body.classList.contains('watching'));
  assert.ok(fs.existsSync(path.join(root, 'tests/fixtures/replays/drops.bwreplay')));
  assert.deepEqual(page.problems, []);
  await page.context().close();
});
