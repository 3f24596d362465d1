// Two tabs of the page, one storage and one lock (two pages of one browser
// context), saving at once, round after round: after each round the stored
// table is the one the two saves made one after the other would give, in
// either order, and each tab shows the table it wrote.
import {test} from 'node:test';
import assert from 'node:assert/strict';
import os from 'node:os';
import {pageAndBrowser, openPage, lostToNameEntry, storeTable, storedTable} from './page.mjs';
import {canvasPicture, comparePictures, pageDir, pictureShown, readScript, record, runHeadless} from './script.mjs';

const web = pageAndBrowser(pageDir);

// Twenty rounds, in browser contexts at once: four, five rounds each, or on
// a machine of fewer than four processors as many as it has (two pages of
// a game each are about a processor's worth of drawing).
const contexts = [4, 2, 1].find((n) => n <= os.availableParallelism());
const rounds = 20 / contexts;

const recordsOf = (table) => Array.from({length: 10}, (_, i) => table.subarray(i * 17, i * 17 + 17));
const score = (r) => r.readInt32LE(8);
const nameOf = (r) => r.subarray(1, 8).toString('latin1');

// The game's own rule: the entry goes above the first it beats, an equal
// score below the older one; the slot's first byte stays what it was.
function insert(table, entry) {
  const old = recordsOf(table);
  const place = old.findIndex((r) => score(entry) > score(r));
  if (place < 0) return table;
  const placed = Buffer.concat([old[place].subarray(0, 1), entry.subarray(1)]);
  return Buffer.concat([...old.slice(0, place), placed, ...old.slice(place, 9)]);
}

// A table for a round: entries above and below the 0 the round's games
// score, one of them 0 itself (a new 0 goes below it), and room below.
function roundTable(seed) {
  const scores = [900 + seed, 400, 120, 35, 0, -1, -7, -20, -300, -5000];
  return Buffer.concat(scores.map((s, i) => record(String.fromCharCode(65 + ((seed + i) % 26)).repeat(3 + (i % 4)), s, i, seed, i, i % 3)));
}

async function toNameEntry(page, name) {
  await lostToNameEntry(page);
  await page.keyboard.type(name);
}

// The table on the canvas, as the headless platform shows that table.
async function showsTable(page, table, what) {
  const expected = runHeadless(readScript('scores.txt'), table).snaps['scores.png'];
  let result;
  for (let tries = 0; tries < 30; tries++) {
    result = comparePictures(what, expected, await canvasPicture(page), true);
    if (result.differing === 0) return;
    await page.waitForTimeout(100);
  }
  assert.equal(result.differing, 0, `${what}: ${result.differing} pixels differ; both in ${result.out}`);
}

async function playRounds(c) {
  const context = await web.browser.newContext({viewport: {width: 960, height: 760}});
  const first = await openPage(web.browser, web.url, context);
  await pictureShown(first);
  // Room for a game that scores nothing, so that each one asks for a name.
  await storeTable(first, roundTable(c * rounds));
  await first.reload();
  const second = await openPage(web.browser, web.url, context);
  const pages = [first, second];
  for (const page of pages) await pictureShown(page);
  for (let r = 0; r < rounds; r++) {
    const round = c * rounds + r;
    const table = roundTable(round + 1);
    // Stored behind both tabs' backs, after each read its own: only a save
    // that reads the table again under the lock keeps it.
    await storeTable(first, table);
    const names = ['AAA', 'BBB'].map((n) => n + String.fromCharCode(65 + round));
    await Promise.all(pages.map((page, i) => toNameEntry(page, names[i])));
    await Promise.all(pages.map((page) => page.keyboard.press('Enter')));
    let stored;
    for (let tries = 0; tries < 50; tries++) {
      stored = await storedTable(first);
      if (recordsOf(stored).filter((e) => names.some((n) => nameOf(e).startsWith(n))).length === 2) break;
      await first.waitForTimeout(100);
    }
    const entries = names.map((n) => recordsOf(stored).find((e) => nameOf(e).startsWith(n)));
    const at = `round ${round}: ${recordsOf(stored).map((e) => `${nameOf(e)} ${score(e)}`).join(', ')}`;
    assert.ok(entries[0] && entries[1], `an entry was lost, ${at}`);
    const [a, b] = entries;
    const ab = insert(insert(table, a), b);
    const ba = insert(insert(table, b), a);
    assert.ok(stored.equals(ab) || stored.equals(ba), `not the table two saves one after the other make, ${at}`);
    // Each tab shows the table it wrote: the first saver its own entry, the
    // second both.
    const firstSaver = stored.equals(ab) ? 0 : 1;
    await showsTable(pages[firstSaver], insert(table, entries[firstSaver]), `round-${round}-first.png`);
    await showsTable(pages[1 - firstSaver], stored, `round-${round}-second.png`);
    // Back to the title for the next round.
    await Promise.all(pages.map((page) => page.keyboard.press('Enter')));
  }
  for (const page of pages) assert.deepEqual(page.problems, []);
  await context.close();
}

test(`two tabs saving at once keep both entries, ${contexts * rounds} rounds`, {timeout: 400000}, async () => {
  await Promise.all(Array.from({length: contexts}, (_, c) => playRounds(c)));
});
