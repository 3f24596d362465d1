// A whole game in the page: pieces steered by key presses, a top-out, a
// name typed with a Backspace; the table the browser stores is the one the
// headless platform writes for the same game, and after a reload the page
// shows it as the headless platform does.
import {test} from 'node:test';
import assert from 'node:assert/strict';
import {pageAndBrowser, openPage, storedTable, tableWithName} from './page.mjs';
import {assertSameGame, comparePictures, gameStartHundredths, headlessSeed, pageDir, parseScript, playInPage, readScript, runHeadless} from './script.mjs';

const web = pageAndBrowser(pageDir);

test('a whole game is kept in the browser and shown again after a reload', async () => {
  const game = readScript('whole-game.txt');
  const headless = runHeadless(game);
  assert.equal(headless.table.subarray(1, 4).toString('latin1'), 'ABC', 'the headless game itself enters the name');

  const context = await web.browser.newContext({viewport: {width: 960, height: 760}});
  await context.addInitScript((seed) => (window.blockwellTestSeed = seed), headlessSeed(parseScript(game).seed, gameStartHundredths));
  const page = await openPage(web.browser, web.url, context);
  await playInPage(page, game);
  const stored = await tableWithName(page, 'ABC');
  assertSameGame(stored, headless.table);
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
