// The page as a screen reader meets it: axe-core finds nothing serious or
// critical (and no control whose name is not its visible text) on a
// desktop and on a phone, with either panel open; a heading, the landmarks
// around everything; the picture exposed with its name and a live region
// beside it, which follows the game's screens (the title, the menu's entry
// under the pointer, the game's score and level, the name entry, the
// table); the Name box in the tree only while a name is typed.
import {test} from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import {createRequire} from 'node:module';
import {pageAndBrowser, openPage, storeTable} from './page.mjs';
import {startGame} from './hold.mjs';
import {pageDir, pictureShown, record} from './script.mjs';

const web = pageAndBrowser(pageDir);
const axeSource = fs.readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');

// axe's findings as "rule (impact): elements", the experimental rule of a
// control's name and its visible text among them.
async function findings(page) {
  await page.evaluate(axeSource);
  const result = await page.evaluate(() => axe.run(document, {rules: {'label-content-name-mismatch': {enabled: true}}}));
  return result.violations.map((v) => ({id: v.id, impact: v.impact, where: v.nodes.map((n) => n.target.join(' '))}));
}

const desktop = {viewport: {width: 960, height: 760}};
const phone = {viewport: {width: 360, height: 740}, hasTouch: true, isMobile: true, deviceScaleFactor: 2};

for (const [kind, options] of [['a desktop', desktop], ['a phone', phone]]) {
  test(`on ${kind} axe finds nothing serious, nor a name unlike its text, nor content outside the landmarks, with or without a panel`, async () => {
    const context = await web.browser.newContext(options);
    const page = await openPage(web.browser, web.url, context);
    await pictureShown(page);
    await page.waitForFunction(() => Module.blockwellSettings && Module.blockwellSettings.rows);
    for (const panel of [null, 'Settings', 'Replays']) {
      if (panel) {
        await page.getByRole('button', {name: panel, exact: true}).click();
        await page.locator(panel === 'Settings' ? '#settings' : '#replays').waitFor({state: 'visible'});
      }
      const found = await findings(page);
      const at = `${panel || 'no panel'}: ${JSON.stringify(found)}`;
      assert.deepEqual(found.filter((f) => f.impact === 'serious' || f.impact === 'critical'), [], at);
      for (const rule of ['label-content-name-mismatch', 'region', 'page-has-heading-one', 'landmark-one-main'])
        assert.ok(!found.some((f) => f.id === rule), at);
    }
    assert.deepEqual(page.problems, []);
    await context.close();
  });
}

test('the picture is an image with its name and a live region that follows the screens, a heading names the page, the Name box only during the name entry', async () => {
  const page = await openPage(web.browser, web.url);
  await pictureShown(page);
  // Room for a game that scores nothing.
  await storeTable(page, Buffer.concat(Array.from({length: 10}, (_, i) => record('ZZZ', -1 - i))));
  await page.reload();
  await pictureShown(page);
  await page.getByRole('heading', {name: 'blockwell', level: 1}).waitFor({state: 'attached'});
  const picture = page.getByRole('img', {name: 'The game\'s picture; F10 goes to the page\'s buttons and back'});
  assert.equal(await picture.count(), 1);
  const status = page.getByRole('status');
  assert.equal(await status.count(), 1);
  assert.equal(await status.getAttribute('aria-live'), 'polite');
  assert.equal(await picture.getAttribute('aria-describedby'), await status.getAttribute('id'));
  const says = async (pattern) => {
    await page.waitForFunction((source) => new RegExp(source).test(document.getElementById('said').textContent), pattern.source, {timeout: 15000})
      .catch(async () => assert.fail(`the live region says "${await status.textContent()}", not ${pattern}`));
  };
  await says(/^Title\. A key opens the menu\.$/);
  assert.equal(await page.getByRole('main').count(), 1);
  assert.equal(await page.getByRole('contentinfo').count(), 1);
  // Outside the name entry no text box asks for a name.
  const name = page.getByRole('textbox', {name: 'Name', exact: true});
  assert.equal(await name.count(), 0);

  // The menu's entries as the pointer goes, with their numbers.
  await page.keyboard.press('Enter');
  await says(/^Menu: START$/);
  await page.keyboard.press('ArrowDown');
  await says(/^Menu: BLOCKS STYLE: \d+$/);
  await page.keyboard.press('ArrowDown');
  await says(/^Menu: BACKGROUND STYLE: \d+$/);
  await page.keyboard.press('ArrowUp');
  await page.keyboard.press('ArrowUp');
  await says(/^Menu: START$/);
  await page.reload();
  await pictureShown(page);
  // A game, its score and level; dropped until it is lost, then the name
  // entry and the table.
  await startGame(page, (key) => page.keyboard.press(key));
  await says(/^Game: score 0, level 0\.$/);
  const since = Date.now();
  while (!(await page.evaluate(() => document.body.classList.contains('typing')))) {
    assert.ok(Date.now() - since < 60000, 'no name entry within a minute of drops');
    await page.keyboard.press('ArrowDown');
    await page.waitForTimeout(250);
  }
  await name.waitFor({state: 'attached'});
  assert.match(await status.textContent(), /^Name entry: type your name/);
  await page.keyboard.type('AB');
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => !document.body.classList.contains('typing'));
  assert.equal(await name.count(), 0);
  await says(/^High score table\. A key goes on\.$/);
  assert.deepEqual(page.problems, []);
  await page.context().close();
});
