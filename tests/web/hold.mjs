// A game put away and back, for the tests of the page's hold: what the game
// shows and the time it keeps, read from the program's memory at one
// moment, before and after. Works for a page of playwright-core and for one
// driven straight through the protocol (cdp.mjs): each has evaluate().
import assert from 'node:assert/strict';
import {runHeadless} from './script.mjs';

// The game at one moment: the lowest row of the well's pixels that the
// falling piece covers (the well holds nothing else in a game's first
// seconds), a hash of the right-hand panel (the score, the clocks, the
// special item's countdown), the game's time, the time of day the game
// reads (hundredths), and the page's clock.
export const readGame = `(() => {
  const fb = HEAPU8.subarray(Module._blockwell_test_framebuffer(), Module._blockwell_test_framebuffer() + 64000);
  let row = -1;
  for (let y = 189; y >= 0 && row < 0; y--) for (let x = 102; x < 200; x++) if (fb[y * 320 + x]) { row = y; break; }
  let panel = 2166136261;
  for (let y = 0; y < 200; y++) for (let x = 210; x < 320; x++) panel = Math.imul(panel ^ fb[y * 320 + x], 16777619) >>> 0;
  return {row, panel, game: Module._blockwell_test_game_micros(), clock: Module._blockwell_test_clock(), at: performance.now()};
})()`;

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// The next state in which the piece stands on another row than in from.
async function nextFall(page, from, timeout = 3000) {
  for (;;) {
    const state = await page.evaluate(readGame);
    if (state.row !== from.row) return state;
    assert.ok(state.at - from.at < timeout, `the piece did not fall within ${timeout} ms (row ${from.row})`);
    await sleep(5);
  }
}

// The menu just opened, its first line alone (the pointer on START), as the
// headless runner draws it: no seed and no style changes those pixels.
const menuLine = {left: 20, top: 24, right: 200, bottom: 50};
let menuSnap;
function menuFirstLine() {
  menuSnap ??= runHeadless('seed 4\nwait 1000\nkey Enter\nwait 600\nsnap menu.png\nlimit 3000\n').snaps['menu.png'];
  const {left, top, right, bottom} = menuLine;
  const indices = [];
  for (let y = top; y < bottom; y++) for (let x = left; x < right; x++) indices.push(menuSnap.data[y * 320 + x]);
  return indices;
}

// Whether the page's picture shows the menu's first line.
const menuShown = (indices) => `(() => {
  const fb = HEAPU8.subarray(Module._blockwell_test_framebuffer(), Module._blockwell_test_framebuffer() + 64000);
  const want = ${JSON.stringify(indices)};
  let i = 0;
  for (let y = ${menuLine.top}; y < ${menuLine.bottom}; y++)
    for (let x = ${menuLine.left}; x < ${menuLine.right}; x++) if (fb[y * 320 + x] !== want[i++]) return false;
  return true;
})()`;

// From the title: the menu, START, and the game screen's opening. START is
// pressed once the menu shows, however long a busy machine takes to get
// there: a key that comes before the menu takes keys is not the menu's.
export async function startGame(page, press) {
  const shown = menuShown(menuFirstLine());
  await sleep(1000);
  await press('Enter');
  const since = Date.now();
  while (!(await page.evaluate(shown))) {
    assert.ok(Date.now() - since < 15000, 'the menu did not show within 15 s of a key at the title');
    await sleep(20);
  }
  await sleep(300);
  await press('Enter');
  // The game screen's opening (about 3 s) is over once the well shows the
  // first piece near its top and nothing else.
  await sleep(2000);
  for (;;) {
    const {row} = await page.evaluate(readGame);
    if (row >= 0 && row < 100) break;
    assert.ok(Date.now() - since < 30000, `no game under way 30 s after the key at the title (row ${row})`);
    await sleep(20);
  }
}

// The game put away by away() for `seconds` and brought back by back().
// The moment before is one well clear of the next fall and of the next
// second of the clock, so that what a few milliseconds of play on either
// side of the hold may bring cannot change what is compared.
export async function holdAcross(page, away, back, seconds) {
  const first = await nextFall(page, await page.evaluate(readGame));
  const fall = await nextFall(page, first);
  const interval = fall.at - first.at;
  let before;
  for (;;) {
    before = await page.evaluate(readGame);
    if (before.row !== fall.row) throw new Error('the piece fell while a moment was looked for');
    const sinceFall = before.at - fall.at;
    const hundredths = before.clock % 100;
    if (sinceFall >= 100 && sinceFall <= interval - 300 && hundredths >= 10 && hundredths <= 70) break;
    await sleep(5);
  }
  await away();
  await sleep(seconds * 1000);
  await back();
  const after = await page.evaluate(readGame);
  const next = await nextFall(page, after);
  return {interval, fall, before, after, next};
}

// What holds across a hold of at least `seconds`.
export function assertHeld({interval, fall, before, after, next}, seconds) {
  const away = after.at - before.at;
  const what = JSON.stringify({interval, fall, before, after, next});
  assert.ok(away >= seconds * 1000, `away ${away} ms`);
  assert.ok(after.game - before.game < 500000, `the game's time went on ${(after.game - before.game) / 1000} ms: ${what}`);
  const clock = (after.clock - before.clock + 8640000) % 8640000;
  assert.ok(clock < 50, `the time of day the game reads went on ${clock} hundredths: ${what}`);
  assert.equal(after.row, before.row, `the piece's row: ${what}`);
  assert.equal(after.panel, before.panel, `TIME, LTIME and the rest of the panel: ${what}`);
  // The piece falls again within a second, and the fall across the hold
  // took as long as any other, the time away left out.
  assert.ok(next.at - after.at < 1000, `the next fall came ${next.at - after.at} ms after the return`);
  const across = next.at - fall.at - away;
  assert.ok(Math.abs(across - interval) < 200, `a fall takes ${interval} ms, the one across the hold ${across} ms`);
}

// An init script for a context: a stand-in for document.hidden, which the
// page's setHidden(true) sets as a browser hides a page, with its
// visibilitychange.
export function hiddenStandIn() {
  let hidden = false;
  Object.defineProperty(Document.prototype, 'hidden', {get: () => hidden, configurable: true});
  Object.defineProperty(Document.prototype, 'visibilityState', {get: () => (hidden ? 'hidden' : 'visible'), configurable: true});
  window.setHidden = (h) => {
    hidden = h;
    document.dispatchEvent(new Event('visibilitychange'));
  };
}
