// The game held while the page is put away, in the ways a browser and a
// machine put it away: hidden (visibilitychange, here through a stand-in
// for document.hidden), or stopped with no word at all (a machine put to
// sleep; here the page's thread held 3 s), and ?pause=no that keeps it
// running. The frozen and minimised pages have tests of their own
// (freeze.test.mjs, minimise.test.mjs).
import {test} from 'node:test';
import assert from 'node:assert/strict';
import {pageAndBrowser, openPage} from './page.mjs';
import {pageDir, pictureShown} from './script.mjs';
import {assertHeld, hiddenStandIn, holdAcross, readGame, startGame} from './hold.mjs';

const web = pageAndBrowser(pageDir);

// A page whose visibility the test sets: setHidden(true) hides it as a
// browser would, with its visibilitychange.
async function gamePage(address = '') {
  const context = await web.browser.newContext({viewport: {width: 960, height: 760}});
  await context.addInitScript(hiddenStandIn);
  const page = await openPage(web.browser, web.url + address, context);
  await pictureShown(page);
  await startGame(page, (key) => page.keyboard.press(key));
  return page;
}

// The page's thread busy for ms, as a stopped machine would leave it: the
// game's next wake-up comes that much late, and no event says why.
const stall = (page, ms) => page.evaluate((ms) => {
  for (const end = performance.now() + ms; performance.now() < end;) {}
}, ms);

test('a page stopped 3 s with no event holds the game over that time, as a frozen one does', async () => {
  const page = await gamePage();
  assertHeld(await holdAcross(page, () => stall(page, 3000), async () => {}, 0), 3);
  assert.deepEqual(page.problems, []);
  await page.context().close();
});

test('?pause=no keeps the game running over a stop, as --no-pause-when-inactive does', async () => {
  const page = await gamePage('?pause=no');
  const before = await page.evaluate(readGame);
  await stall(page, 3000);
  await page.waitForTimeout(200);
  const after = await page.evaluate(readGame);
  assert.ok(after.game - before.game >= 3000000, `the game's time went on ${(after.game - before.game) / 1000} ms`);
  await page.evaluate(() => window.setHidden(true));
  await page.waitForTimeout(2000);
  const hidden = await page.evaluate(readGame);
  assert.ok(hidden.game - after.game >= 1900000, `hidden, the game's time went on ${(hidden.game - after.game) / 1000} ms`);
  assert.deepEqual(page.problems, []);
  await page.context().close();
});

// A key that comes while the game is held (a touch on a page that is
// shown but put away) waits in the buffer; the page must still give the
// browser its turns meanwhile (or it would never hear that it is back),
// and the key is the game's at once when it is.
test('a hidden page holds the game and its music, a key that comes meanwhile waits, and both go on when it is back', {timeout: 60000}, async () => {
  const page = await gamePage();
  const sound = () => page.evaluate(() => ({state: Module.blockwellSound.context.state, sent: Module.blockwellSound.sent}));
  let whileHidden;
  const held = await holdAcross(
    page,
    async () => {
      await page.evaluate(() => window.setHidden(true));
      await page.waitForTimeout(500);
      // One row down.
      await page.evaluate(() => {
        window.dispatchEvent(new KeyboardEvent('keydown', {code: 'Digit5', key: '5'}));
        window.dispatchEvent(new KeyboardEvent('keyup', {code: 'Digit5', key: '5'}));
      });
    },
    async () => {
      whileHidden = [await sound(), await page.evaluate(() => 'answers'), await sound(), await page.evaluate(readGame)];
      await page.evaluate(() => window.setHidden(false));
    },
    3,
  );
  assert.equal(whileHidden[1], 'answers');
  assert.equal(whileHidden[0].state, 'suspended');
  assert.equal(whileHidden[2].sent, whileHidden[0].sent, 'no music is made while held');
  // The key waits while the game is held, then moves the piece a row at
  // once, well before its next fall.
  const {before, after, next} = held;
  assert.equal(whileHidden[3].row, before.row, 'nothing moves while held');
  const moved = after.row !== before.row ? after : next;
  assert.equal(moved.row, before.row + 10, JSON.stringify(held));
  assert.ok(moved.game - before.game < 150000, `the key was taken ${(moved.game - before.game) / 1000} ms of play later`);
  await page.waitForTimeout(300);
  assert.equal((await sound()).state, 'running');
  assert.deepEqual(page.problems, []);
  await page.context().close();
});
