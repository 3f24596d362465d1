// The board's pages in headless Chromium: a file sent from the upload form
// gets its verdict in the list and its row on the table; a game's page
// Watch opens the game's page at /play/, which fetches the replay from the
// board and plays it to the verifier's own line; the page's Replays panel,
// served by a board (and only there), sends a replay kept in it.
// Run by tests/board/run.sh (node --test), with BUILD_DIR and BLOCKWELL_WEB_PAGE.
import {test, before, after} from 'node:test';
import assert from 'node:assert/strict';
import {execFileSync, spawn} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {launch, openPage} from '../web/page.mjs';
import {buildDir, pageDir, root} from '../web/script.mjs';

const fixtures = path.join(root, 'tests/fixtures/replays');
const shots = process.env.BLOCKWELL_BOARD_SHOTS;
let work, board, url, browser;

before(async () => {
  work = fs.mkdtempSync(path.join(os.tmpdir(), 'blockwell-board-pages-'));
  board = spawn(path.join(buildDir, 'blockwell-board'),
                ['--listen', '127.0.0.1:0', '--play', pageDir, '--db', `sqlite:${work}/board.sqlite`, '--workers', '2'],
                // The verifier's folders in ours: the board is killed at the
                // end, perhaps with a game half verified.
                {stdio: ['ignore', 'pipe', 'inherit'], env: {...process.env, TMPDIR: work}});
  url = await new Promise((resolve, reject) => {
    let out = '';
    board.stdout.on('data', (chunk) => {
      out += chunk;
      const m = /listening on (\S+)/.exec(out);
      if (m) resolve(m[1]);
    });
    board.on('exit', (code) => reject(new Error(`the board ended with ${code}`)));
  });
  browser = await launch();
});

after(async () => {
  if (browser) await browser.close();
  if (board) board.kill('SIGKILL');
  fs.rmSync(work, {recursive: true, force: true});
});

async function newPage(address) {
  const context = await browser.newContext({viewport: {width: 390, height: 800}});
  return openPage(browser, address, context);
}

test('files sent from the form get their verdicts and their rows', async () => {
  const page = await newPage(url + '/');
  assert.equal(await page.textContent('#empty'), 'No verified game yet.');
  const forged = path.join(work, 'forged.bwreplay');
  execFileSync(path.join(buildDir, 'board-forge'), [path.join(fixtures, 'drops.bwreplay'), forged, 'start']);
  const junk = path.join(work, 'junk.bwreplay');
  fs.writeFileSync(junk, '<script>alert(1)</script>');
  await page.setInputFiles('#files', [path.join(fixtures, 'long.bwreplay'), path.join(fixtures, 'drops.bwreplay'), forged, junk]);
  const lines = page.locator('#sent li');
  await page.waitForFunction(() => {
    const items = [...document.querySelectorAll('#sent li')];
    return items.length === 4 && items.every((li) => !/sending|waiting/.test(li.textContent));
  }, null, {timeout: 30000});
  const said = await lines.allTextContents();
  assert.match(said[0], /^long\.bwreplay: verified game \d+$/);
  assert.match(said[1], /^drops\.bwreplay: verified game \d+$/);
  assert.match(said[2], /^forged\.bwreplay: refused: bad-start: not a game's start: Score is 500, a game starts at 0/);
  assert.match(said[3], /^junk\.bwreplay: not taken: not a replay this board reads/);
  if (shots) await page.screenshot({path: path.join(shots, 'board-sent.png'), fullPage: true});
  await page.reload();
  const rows = await page.locator('#board tbody tr').evaluateAll((trs) => trs.map((tr) => [...tr.cells].map((td) => td.textContent).slice(0, 6).join(' ')));
  assert.deepEqual(rows, ['1 HHKKKKK 7860 148 15 5:30', '2 CY 0 0 0 0:09']);
  if (shots) await page.screenshot({path: path.join(shots, 'board.png'), fullPage: true});
  // The junk file's answer is a 400, which the browser notes.
  assert.deepEqual(page.problems.filter((p) => !/status of 400/.test(p)), []);
  await page.context().close();
});

test('Watch on a game\'s page plays it in the game\'s page to the verifier\'s line', async () => {
  const page = await newPage(url + '/');
  await page.click('text=CY');
  await page.waitForSelector('#watch');
  if (shots) await page.screenshot({path: path.join(shots, 'game.png'), fullPage: true});
  await Promise.all([page.waitForURL(/\/play\/\?watch-url=\/api\/replays\/\d+\/file$/), page.click('#watch')]);
  await page.waitForFunction(() => document.body.classList.contains('graphics'), null, {timeout: 15000});
  for (let i = 0; i < 4; i++) await page.keyboard.press('ArrowRight');
  await page.waitForFunction(() => document.body.classList.contains('ended'), null, {timeout: 30000});
  const text = await page.textContent('#text');
  // The native runner's line for the same file under the page's name for it.
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'blockwell-board-watch-'));
  try {
    fs.copyFileSync(path.join(fixtures, 'drops.bwreplay'), path.join(dir, 'watched.bwreplay'));
    const line = execFileSync(path.join(buildDir, 'blockwell-script'), ['--verify', 'watched.bwreplay'], {cwd: dir, encoding: 'utf8'});
    assert.ok(text.endsWith(line), text);
  } finally {
    fs.rmSync(dir, {recursive: true, force: true});
  }
  assert.equal(await page.getAttribute('body', 'data-exit-code'), '0');
  assert.deepEqual(page.problems, []);
  await page.context().close();
});

test('a replay of another address is not fetched', async () => {
  const page = await newPage(url + '/play/?watch-url=' + encodeURIComponent('http://192.0.2.1/x.bwreplay'));
  await page.waitForFunction(() => document.body.classList.contains('ended') || /could not be fetched/.test(document.getElementById('notice').textContent), null, {timeout: 15000});
  assert.match(await page.textContent('#notice'), /could not be fetched: a replay of another address/);
  await page.context().close();
});

test('the page served by the board sends a kept replay from its Replays panel', async () => {
  const page = await newPage(url + '/play/');
  await page.waitForFunction(() => Module.blockwellStorage && Module.blockwellStorage.db && FS.analyzePath('/game/replays').exists,
                             null, {timeout: 15000});
  // A replay in the game's folder, as a game played here leaves one.
  const bytes = [...fs.readFileSync(path.join(fixtures, 'level-time.bwreplay'))];
  await page.evaluate((b) => FS.writeFile('/game/replays/20261226-102059-15.bwreplay', new Uint8Array(b)), bytes);
  await page.click('#replays-button');
  await page.click('text=Send to the board');
  await page.waitForFunction(() => /sent to the board, game \d+/.test(document.getElementById('notice').textContent), null, {timeout: 10000});
  if (shots) await page.screenshot({path: path.join(shots, 'play-sent.png')});
  const id = /game (\d+)/.exec(await page.textContent('#notice'))[1];
  let answer;
  for (let i = 0; i < 100; i++) {
    answer = await (await fetch(`${url}/api/replays/${id}`)).json();
    if (answer.state !== 'pending') break;
    await new Promise((done) => setTimeout(done, 100));
  }
  assert.equal(answer.state, 'verified', JSON.stringify(answer));
  assert.equal(answer.verdict.name, 'DORA');
  // Sent again: the board says it has it.
  await page.click('text=Send to the board');
  await page.waitForFunction((id) => document.getElementById('notice').textContent.includes(`already on the board as ${id}`), id, {timeout: 10000});
  assert.deepEqual(page.problems, []);
  await page.context().close();
});

test('the page served elsewhere has no Send button', async () => {
  const page = await newPage(url + '/play/');
  await page.route('**/api/about', (route) => route.fulfill({status: 404, body: ''}));
  await page.reload();
  await page.waitForFunction(() => Module.blockwellStorage && Module.blockwellStorage.db && FS.analyzePath('/game/replays').exists,
                             null, {timeout: 15000});
  const bytes = [...fs.readFileSync(path.join(fixtures, 'drops.bwreplay'))];
  await page.evaluate((b) => FS.writeFile('/game/replays/20261226-095409-0.bwreplay', new Uint8Array(b)), bytes);
  await page.click('#replays-button');
  await page.waitForSelector('#replays-kept li');
  assert.equal(await page.locator('text=Send to the board').count(), 0);
  await page.context().close();
});
