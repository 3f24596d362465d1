// Reduce motion, the page's setting: off unless the device asks for less
// motion, then on; kept from the settings panel. On, the title's colour
// sweep reaches the canvas at most twice a second; off, as the game turns
// it. Presentation only: a replay watched with it on ends with the native
// runner's verdict, hashes and all.
import {test} from 'node:test';
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import path from 'node:path';
import {pageAndBrowser, openPage} from './page.mjs';
import {buildDir, pageDir, pictureShown, root} from './script.mjs';

const web = pageAndBrowser(pageDir);
const fixtures = path.join(root, 'tests/fixtures/replays');

async function newPage({reducedMotion = 'no-preference', kept} = {}) {
  const context = await web.browser.newContext({viewport: {width: 640, height: 480}, reducedMotion});
  if (kept) await context.addInitScript((kept) => localStorage.setItem('blockwell.reduce-motion', kept), kept);
  const page = await openPage(web.browser, web.url, context);
  await pictureShown(page);
  return page;
}

// How many times the canvas is drawn on in two seconds of the title.
async function titleDraws(page) {
  await page.waitForTimeout(1500);
  return page.evaluate(
    () =>
      new Promise((resolve) => {
        const picture = Module.blockwellPicture;
        const draw = picture.draw;
        let draws = 0;
        picture.draw = (...rows) => {
          draws++;
          draw(...rows);
        };
        setTimeout(() => {
          picture.draw = draw;
          resolve(draws);
        }, 2000);
      }),
  );
}

const boxChecked = async (page) => {
  await page.getByRole('button', {name: 'Settings', exact: true}).click();
  await page.locator('#settings').waitFor({state: 'visible'});
  const checked = await page.isChecked('#settings-motion');
  await page.keyboard.press('Escape');
  return checked;
};

test('reduce motion follows the device until chosen, and slows the title\'s colour sweep to twice a second', async () => {
  for (const [asked, kept, on] of [['no-preference', undefined, false], ['reduce', undefined, true], ['reduce', 'no', false], ['no-preference', 'yes', true]]) {
    const page = await newPage({reducedMotion: asked, kept});
    const at = `the device asks ${asked}, the page keeps ${kept}`;
    assert.equal(await page.evaluate(() => Module.blockwellReduceMotion), on, at);
    const draws = await titleDraws(page);
    if (on) assert.ok(draws <= 6, `${at}: ${draws} draws in 2 s`);
    else assert.ok(draws >= 12, `${at}: ${draws} draws in 2 s`);
    assert.equal(await boxChecked(page), on, at);
    assert.deepEqual(page.problems, []);
    await page.context().close();
  }
});

test('the settings panel keeps reduce motion, taken at once; the device\'s choice again once the box agrees with it', async () => {
  const page = await newPage();
  await page.waitForFunction(() => Module.blockwellSettings && Module.blockwellSettings.rows);
  await page.getByRole('button', {name: 'Settings', exact: true}).click();
  await page.check('#settings-motion');
  await page.click('#settings-keep');
  assert.equal(await page.evaluate(() => localStorage.getItem('blockwell.reduce-motion')), 'yes');
  assert.equal(await page.evaluate(() => Module.blockwellReduceMotion), true);
  await page.keyboard.press('Escape');
  assert.ok((await titleDraws(page)) <= 6);
  await page.getByRole('button', {name: 'Settings', exact: true}).click();
  await page.uncheck('#settings-motion');
  await page.click('#settings-keep');
  assert.equal(await page.evaluate(() => localStorage.getItem('blockwell.reduce-motion')), null);
  assert.equal(await page.evaluate(() => Module.blockwellReduceMotion), false);
  assert.deepEqual(page.problems, []);
  await page.context().close();
});

test('a replay watched with reduce motion on ends with the native runner\'s verdict', async () => {
  const name = 'drops.bwreplay';
  const expected = execFileSync(path.join(buildDir, 'blockwell-script'), ['--verify', name], {cwd: fixtures, encoding: 'utf8'});
  const page = await newPage({kept: 'yes'});
  await page.waitForFunction(() => Module.blockwellStorage && Module.blockwellStorage.db);
  await page.getByRole('button', {name: 'Replays', exact: true}).click();
  const [chooser] = await Promise.all([page.waitForEvent('filechooser'), page.getByRole('button', {name: 'Watch a replay'}).click()]);
  await Promise.all([page.waitForURL(/[?&]watch=/), chooser.setFiles(path.join(fixtures, name))]);
  await pictureShown(page);
  assert.equal(await page.evaluate(() => Module.blockwellReduceMotion), true);
  // On at the fastest, to its end.
  for (let i = 0; i < 4; i++) await page.keyboard.press('ArrowRight');
  await page.waitForFunction(() => document.body.classList.contains('ended'), null, {timeout: 60000});
  const text = await page.evaluate(() => document.getElementById('text').textContent);
  assert.ok(expected.length > 0 && text.endsWith(expected), `${text}\nwanted the end ${expected}`);
  assert.equal(await page.evaluate(() => Number(document.body.dataset.exitCode)), 0);
  assert.deepEqual(page.problems, []);
  await page.context().close();
});
