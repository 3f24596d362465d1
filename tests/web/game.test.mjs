// A whole game in the page: pieces steered by key presses, a top-out, a
// name typed with a Backspace; the table the browser stores is the one the
// headless platform writes for the same game, and after a reload the page
// shows it as the headless platform does.
import {test} from 'node:test';
import assert from 'node:assert/strict';
import {pageAndBrowser, openPage, storedTable} from './page.mjs';
import {comparePictures, headlessSeed, pageDir, parseScript, playInPage, readScript, runHeadless} from './script.mjs';

const web = pageAndBrowser(pageDir);

// A record is 17 bytes: the name (a length and 7 characters), the score, the
// game's time in minutes and seconds, the lines and the level.
const timeOffset = 12;
// The game seeds its generator when a game starts: on the headless clock
// that is 1.61 s in (the title, the menu and its way out). The page is given
// that seed, and so deals the same pieces.
const gameStartHundredths = 161;

async function tableWithName(page, name) {
  for (let tries = 0; tries < 50; tries++) {
    const table = await storedTable(page);
    if (table && table.subarray(1, 1 + name.length).toString('latin1') === name) return table;
    await page.waitForTimeout(100);
  }
  return storedTable(page);
}

test('a whole game is kept in the browser and shown again after a reload', async () => {
  const game = readScript('whole-game.txt');
  const headless = runHeadless(game);
  assert.equal(headless.table.subarray(1, 4).toString('latin1'), 'ABC', 'the headless game itself enters the name');

  const context = await web.browser.newContext({viewport: {width: 960, height: 760}});
  await context.addInitScript((seed) => (window.blockwellTestSeed = seed), headlessSeed(parseScript(game).seed, gameStartHundredths));
  const page = await openPage(web.browser, web.url, context);
  await playInPage(page, game);
  const stored = await tableWithName(page, 'ABC');
  assert.ok(stored, 'a table is stored');
  assert.equal(stored.length, 170);
  // The same game to the byte, save the time it took, which is real time here.
  const timeOf = (t) => t[timeOffset] * 60 + t[timeOffset + 1];
  assert.ok(Math.abs(timeOf(stored) - timeOf(headless.table)) <= 2, `game time ${timeOf(stored)} s`);
  const same = (t) => Buffer.concat([t.subarray(0, timeOffset), t.subarray(timeOffset + 2)]);
  assert.deepEqual(same(stored), same(headless.table));
  assert.deepEqual(page.problems, []);

  // A new visit: the table comes from the browser's storage.
  await page.reload();
  page.problems = [];
  const scores = readScript('scores.txt');
  const shown = (await playInPage(page, scores))['scores.png'];
  const expected = runHeadless(scores, stored).snaps['scores.png'];
  const result = comparePictures('scores-after-reload.png', expected, shown, true);
  assert.equal(result.differing, 0, `${result.differing} pixels differ; both in ${result.out}`);
  assert.deepEqual(page.problems, []);
  await context.close();
});
