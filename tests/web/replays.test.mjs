// Replays in the page: the table of replays recorded by real play proved in
// the page as the native runner proves them; a game played by keys kept in
// the browser's storage and saved by "Save this game's replay"; a game left
// by a closed tab kept as it went; "Watch a replay" from the picker and from
// a file dropped on the page, the picture at a paused tick the native
// runner's at that tick; damaged files given their lines, with no crash.
import {test} from 'node:test';
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {pageAndBrowser, openPage} from './page.mjs';
import {buildDir, canvasPicture, comparePictures, decodePng, gameStartHundredths, headlessSeed, pageDir, parseScript, pictureShown, playInPage, readScript, root} from './script.mjs';
import {readGame, startGame} from './hold.mjs';

const web = pageAndBrowser(pageDir);
const fixtures = path.join(root, 'tests/fixtures/replays');
const fixtureFiles = () => fs.readdirSync(fixtures).filter((f) => f.endsWith('.bwreplay')).sort();

// The native runner's verdict lines on files in a folder (its exit code is
// not looked at here: the lines say it).
function nativeVerdicts(folder, names, extra = []) {
  try {
    return execFileSync(path.join(buildDir, 'blockwell-script'), ['--verify', ...extra, ...names], {cwd: folder, encoding: 'utf8'});
  } catch (e) {
    if (typeof e.stdout !== 'string') throw e;
    return e.stdout;
  }
}

function tempFolder() {
  return fs.mkdtempSync(path.join(os.tmpdir(), 'blockwell-replays-'));
}

async function newPage(url = web.url) {
  const context = await web.browser.newContext({viewport: {width: 960, height: 760}, acceptDownloads: true});
  return openPage(web.browser, url, context);
}

// The program's end: its exit code and what its text screen shows.
async function ended(page, timeout = 30000) {
  await page.waitForFunction(() => document.body.classList.contains('ended'), null, {timeout});
  return page.evaluate(() => ({code: Number(document.body.dataset.exitCode), text: document.getElementById('text').textContent}));
}

// The records of the page's storage under a prefix: key and bytes.
function storedUnder(page, prefix) {
  return page
    .evaluate(
      (prefix) =>
        new Promise((resolve, reject) => {
          const open = indexedDB.open('/kept');
          open.onerror = () => reject(open.error);
          open.onsuccess = () => {
            const files = open.result.transaction('FILE_DATA').objectStore('FILE_DATA');
            const range = IDBKeyRange.bound(prefix, prefix + '\uffff');
            const keys = files.getAllKeys(range);
            const values = files.getAll(range);
            values.onsuccess = () => resolve(keys.result.map((key, i) => [key, Array.from(values.result[i].contents)]));
            values.onerror = () => reject(values.error);
          };
        }),
      prefix,
    )
    .then((entries) => entries.map(([key, bytes]) => ({key, bytes: Buffer.from(bytes)})));
}

// The footer's Replays panel, opened.
async function openReplays(page) {
  const panel = page.getByRole('group', {name: 'Replays', exact: true});
  if (await panel.isVisible()) return;
  await page.getByRole('button', {name: 'Replays', exact: true}).click();
  await panel.waitFor({state: 'visible'});
}

// Files picked through the page's own control, which then starts again to
// play them.
async function pickThrough(page, control, files) {
  await openReplays(page);
  const [chooser] = await Promise.all([page.waitForEvent('filechooser'), page.getByRole('button', {name: control}).click()]);
  assert.equal(await chooser.element().getAttribute('accept'), '.bwreplay');
  await Promise.all([page.waitForURL(/[?&](watch|verify)=/), chooser.setFiles(files)]);
}

// A file dropped on the page as a browser drops one: a drop event whose
// transfer carries it.
async function dropOn(page, name, bytes) {
  await Promise.all([
    page.waitForURL(/[?&]watch=/),
    page.evaluate(
      ([name, bytes]) => {
        const transfer = new DataTransfer();
        transfer.items.add(new File([new Uint8Array(bytes)], name, {type: 'application/octet-stream'}));
        const over = new DragEvent('dragover', {bubbles: true, cancelable: true, dataTransfer: transfer});
        document.getElementById('screen').dispatchEvent(over);
        if (!over.defaultPrevented) throw new Error('the page does not take a dropped file');
        document.getElementById('screen').dispatchEvent(new DragEvent('drop', {bubbles: true, cancelable: true, dataTransfer: transfer}));
      },
      [name, Array.from(bytes)],
    ),
  ]);
}

test('the replays recorded by real play are proved in the page as the native runner proves them', async () => {
  const page = await newPage();
  await page.waitForFunction(() => Module.blockwellStorage && Module.blockwellStorage.db);
  await pickThrough(page, 'Prove replays', fixtureFiles().map((f) => path.join(fixtures, f)));
  const end = await ended(page);
  assert.equal(end.text, fs.readFileSync(path.join(fixtures, 'verdicts.txt'), 'utf8'));
  assert.equal(end.code, 0);
  assert.deepEqual(page.problems, []);
  await page.context().close();
});

// Files a hostile sender would make: the verdicts every build gives them
// (hostile/verdicts.txt), no crash, and the worst exit code.
test('hostile files are judged in the page as every build judges them', async () => {
  const page = await newPage();
  await page.waitForFunction(() => Module.blockwellStorage && Module.blockwellStorage.db);
  const hostile = path.join(fixtures, 'hostile');
  const names = fs.readdirSync(hostile).filter((f) => f.endsWith('.bwreplay')).sort();
  await pickThrough(page, 'Prove replays', names.map((f) => path.join(hostile, f)));
  const end = await ended(page);
  assert.equal(end.text, fs.readFileSync(path.join(hostile, 'verdicts.txt'), 'utf8'));
  assert.equal(end.code, 65);
  await page.context().close();
});

// Damaged files (cut short, not a replay at all, empty) beside a sound one,
// proved and watched: each its line, as the native runner gives it, and
// the worst exit code.
test('damaged files picked are given their lines, proved or watched, with no crash', async () => {
  const dir = tempFolder();
  try {
    const sound = fixtureFiles()[0];
    const whole = fs.readFileSync(path.join(fixtures, sound));
    fs.writeFileSync(path.join(dir, 'a-cut.bwreplay'), whole.subarray(0, whole.length >> 1));
    fs.writeFileSync(path.join(dir, 'b-text.bwreplay'), 'no replay here\n');
    fs.writeFileSync(path.join(dir, 'c-empty.bwreplay'), '');
    fs.writeFileSync(path.join(dir, 'd-sound.bwreplay'), whole);
    const names = ['a-cut.bwreplay', 'b-text.bwreplay', 'c-empty.bwreplay', 'd-sound.bwreplay'];
    const native = nativeVerdicts(dir, names);
    assert.equal(native.split('\n').filter(Boolean).length, names.length);

    const proved = await newPage();
    await proved.waitForFunction(() => Module.blockwellStorage && Module.blockwellStorage.db);
    await pickThrough(proved, 'Prove replays', names.map((n) => path.join(dir, n)));
    const end = await ended(proved);
    assert.equal(end.text, native);
    assert.equal(end.code, 65);
    assert.deepEqual(proved.problems, []);
    await proved.context().close();

    const watched = await newPage();
    await watched.waitForFunction(() => Module.blockwellStorage && Module.blockwellStorage.db);
    await pickThrough(watched, 'Watch a replay', [path.join(dir, names[1])]);
    const watchEnd = await ended(watched);
    assert.ok(watchEnd.text.endsWith(native.split('\n')[1] + '\n'), watchEnd.text);
    assert.equal(watchEnd.code, 65);
    assert.deepEqual(watched.problems, []);
    await watched.context().close();
  } finally {
    fs.rmSync(dir, {recursive: true, force: true});
  }
});

// A picked file's name is cut to 80 characters, never inside a character
// that takes two UTF-16 units: the file cut so is the one proved.
test('a long picked name is cut by characters, not inside a pair', async () => {
  const dir = tempFolder();
  try {
    const name = 'x'.repeat(79) + '\u{1F600}y.bwreplay';
    const cut = 'x'.repeat(79) + '\u{1F600}';
    fs.copyFileSync(path.join(fixtures, fixtureFiles()[0]), path.join(dir, name));
    fs.copyFileSync(path.join(fixtures, fixtureFiles()[0]), path.join(dir, cut));
    const page = await newPage();
    await page.waitForFunction(() => Module.blockwellStorage && Module.blockwellStorage.db);
    await pickThrough(page, 'Prove replays', [path.join(dir, name)]);
    const end = await ended(page);
    assert.equal(end.text, nativeVerdicts(dir, [cut]));
    assert.equal(end.code, 0);
    assert.deepEqual(page.problems, []);
    await page.context().close();
  } finally {
    fs.rmSync(dir, {recursive: true, force: true});
  }
});

test("a game played in the page is kept, saved by \"Save this game's replay\" and proved natively", async () => {
  const game = readScript('whole-game.txt');
  const context = await web.browser.newContext({viewport: {width: 960, height: 760}, acceptDownloads: true});
  await context.addInitScript((seed) => (window.blockwellTestSeed = seed), headlessSeed(parseScript(game).seed, gameStartHundredths));
  const page = await openPage(web.browser, web.url, context);
  const save = page.getByRole('button', {name: "Save this game's replay"});
  await pictureShown(page);
  await openReplays(page);
  assert.equal(await save.isVisible(), false, 'nothing to save before a game');
  await page.getByRole('button', {name: 'Close'}).click();
  await playInPage(page, game);
  await openReplays(page);
  await save.waitFor({state: 'visible', timeout: 5000});
  const [download] = await Promise.all([page.waitForEvent('download'), save.click()]);
  const name = download.suggestedFilename();
  assert.match(name, /^\d{8}-\d{6}-\d+-n1\.bwreplay$/);
  const dir = tempFolder();
  try {
    const saved = fs.readFileSync(await download.path());
    fs.writeFileSync(path.join(dir, name), saved);
    const verdict = nativeVerdicts(dir, [name]);
    assert.match(verdict, new RegExp(`^${name.replace('.', '[.]')}: score \\d+, lines \\d+, level \\d+, time \\d+:\\d\\d, name ABC: verified\\n$`));
    assert.equal(name.replace(/^\d{8}-\d{6}-(\d+)-n\d+\.bwreplay$/, '$1'), verdict.replace(/^.*: score (\d+),[^]*$/, '$1'), 'named by its score');

    // Kept in the browser's storage: there after a reload, to the byte.
    await page.reload();
    await page.waitForFunction(() => Module.blockwellStorage && Module.blockwellStorage.replays && Module.blockwellStorage.replays.id);
    const kept = await storedUnder(page, '/kept/replays/');
    assert.deepEqual(kept.map((r) => r.key), [`/kept/replays/${name}`]);
    assert.deepEqual(kept[0].bytes, saved);
    assert.deepEqual(await page.evaluate((name) => Array.from(FS.readFile('/game/replays/' + name)), name), Array.from(saved));
    assert.deepEqual(await storedUnder(page, '/kept/playing/'), [], 'no game in progress is left once its replay is written');
    // The panel lists it, to save again.
    await openReplays(page);
    const [again] = await Promise.all([page.waitForEvent('download'), page.getByRole('button', {name: `Save ${name}`}).click()]);
    assert.equal(again.suggestedFilename(), name);
    assert.deepEqual(fs.readFileSync(await again.path()), saved);
    assert.deepEqual(page.problems, []);
  } finally {
    fs.rmSync(dir, {recursive: true, force: true});
    await context.close();
  }
});

test('a game left by a closed tab is kept as far as it was played', async () => {
  const context = await web.browser.newContext({viewport: {width: 960, height: 760}});
  const first = await openPage(web.browser, web.url, context);
  await pictureShown(first);
  await startGame(first, (key) => first.keyboard.press(key));
  // Stored within a checkpoint or two of the game's start.
  for (let tries = 0; (await storedUnder(first, '/kept/playing/')).length !== 1; tries++) {
    assert.ok(tries < 100, 'the game in progress is in the storage');
    await first.waitForTimeout(100);
  }
  for (let i = 0; i < 4; i++) {
    await first.keyboard.press('ArrowLeft');
    await first.waitForTimeout(700);
  }
  // While it is played, another tab of the page leaves it alone.
  const other = await openPage(web.browser, web.url, context);
  await other.waitForFunction(() => Module.blockwellStorage && Module.blockwellStorage.replays && Module.blockwellStorage.replays.id);
  assert.deepEqual(await storedUnder(other, '/kept/replays/'), []);
  assert.equal((await storedUnder(other, '/kept/playing/')).length, 1, 'the game in progress is still there');
  await other.close();
  await first.close();

  const next = await openPage(web.browser, web.url, context);
  await next.waitForFunction(() => Module.blockwellStorage && Module.blockwellStorage.replays && Module.blockwellStorage.replays.id);
  // The game left is moved among the replays as the page starts, however
  // long a busy machine takes to get there.
  let kept = await storedUnder(next, '/kept/replays/');
  for (let tries = 0; kept.length === 0 && tries < 100; tries++) {
    await next.waitForTimeout(100);
    kept = await storedUnder(next, '/kept/replays/');
  }
  assert.equal(kept.length, 1, 'the game left is kept as a replay');
  assert.deepEqual(await storedUnder(next, '/kept/playing/'), []);
  const name = kept[0].key.slice('/kept/replays/'.length);
  // Named as earlier desktop builds named one: by the moment it was left
  // and its score, with no number.
  assert.match(name, /^\d{8}-\d{6}-0\.bwreplay$/);
  const dir = tempFolder();
  try {
    fs.writeFileSync(path.join(dir, name), kept[0].bytes);
    const verdict = nativeVerdicts(dir, [name]);
    assert.match(verdict, /: verified \(as far as it was played: the game was left unfinished\)\n$/);
    assert.deepEqual(next.problems, []);

    // The page gives it the same verdict, proved or watched to where it was
    // left (a playback that runs out stops by an exception, which the page
    // must catch).
    for (const control of ['Prove replays', 'Watch a replay']) {
      await pickThrough(next, control, [path.join(dir, name)]);
      if (control === 'Watch a replay') {
        await next.waitForFunction(() => document.body.classList.contains('graphics'), null, {timeout: 10000});
        for (let i = 0; i < 4; i++) await next.keyboard.press('ArrowRight');
      }
      const end = await ended(next);
      assert.ok(end.text.endsWith(verdict), `${control}: ${end.text}`);
      assert.equal(end.code, 0);
      assert.deepEqual(next.problems, [], control);
      await next.goto(web.url);
    }
  } finally {
    fs.rmSync(dir, {recursive: true, force: true});
  }
  await context.close();
});

// The storage refusing the game in progress (as a full one does): the game
// plays on, and the footer says so once.
test('a storage that refuses the replays leaves the game playing and says so once', async () => {
  const context = await web.browser.newContext({viewport: {width: 960, height: 760}});
  await context.addInitScript(() => {
    const put = IDBObjectStore.prototype.put;
    IDBObjectStore.prototype.put = function (value, key) {
      if (typeof key === 'string' && key.startsWith('/kept/playing/')) throw new DOMException('The storage is full', 'QuotaExceededError');
      return put.call(this, value, key);
    };
  });
  const page = await openPage(web.browser, web.url, context);
  await pictureShown(page);
  await startGame(page, (key) => page.keyboard.press(key));
  const said = "The replays could not be kept in this browser's storage";
  for (let tries = 0; !(await page.textContent('#notice')).includes(said); tries++) {
    assert.ok(tries < 100, 'the footer says the replays are not kept');
    await page.waitForTimeout(100);
  }
  const before = await page.evaluate(readGame);
  await page.waitForTimeout(3000);
  const after = await page.evaluate(readGame);
  assert.ok(after.game - before.game > 2500000, 'the game plays on');
  assert.notEqual(after.row, before.row, 'the piece falls');
  assert.equal((await page.textContent('#notice')).split(said).length - 1, 1, 'said once');
  assert.deepEqual(page.problems, []);
  await context.close();
});

test('Esc leaves a replay being watched, with no verdict and exit code 0', async () => {
  const page = await newPage();
  await page.waitForFunction(() => Module.blockwellStorage && Module.blockwellStorage.db);
  const name = fixtureFiles()[fixtureFiles().length - 1];
  await pickThrough(page, 'Watch a replay', [path.join(fixtures, name)]);
  await page.waitForFunction(() => document.body.classList.contains('graphics'), null, {timeout: 10000});
  await page.waitForTimeout(1000);
  await page.keyboard.press('Escape');
  const end = await ended(page);
  assert.equal(end.code, 0);
  assert.ok(!end.text.includes(name), end.text);
  assert.deepEqual(page.problems, []);
  await page.context().close();
});

// Watched from the picker and from a drop: paused at a tick (the address's
// pause-at, as the desktop's --pause-at), the canvas is the native runner's
// picture at that tick; then on at the fastest, to its verdict line.
const pauseTick = 60;
for (const way of ['picker', 'drop']) {
  test(`a replay watched from the ${way} plays as the native runner plays it`, async () => {
    const name = fixtureFiles()[0];
    const file = path.join(fixtures, name);
    const dir = tempFolder();
    try {
      nativeVerdicts(fixtures, [name], ['--snap-at', String(pauseTick), path.join(dir, 'snap.png')]);
      const snap = decodePng(fs.readFileSync(path.join(dir, 'snap.png')));
      const expected = nativeVerdicts(fixtures, [name]);

      const page = await newPage();
      await page.waitForFunction(() => Module.blockwellStorage && Module.blockwellStorage.db);
      if (way === 'picker') await pickThrough(page, 'Watch a replay', [file]);
      else await dropOn(page, name, fs.readFileSync(file));
      await page.goto(page.url() + `&pause-at=${pauseTick}`);
      await page.waitForFunction(() => document.body.classList.contains('graphics'), null, {timeout: 10000});
      let result;
      for (const started = Date.now(); Date.now() - started < 15000; await page.waitForTimeout(100)) {
        result = comparePictures(`watched-${way}.png`, snap, await canvasPicture(page), false);
        if (result.differing === 0) break;
      }
      assert.equal(result.differing, 0, `${result.differing} pixels differ at tick ${pauseTick}; both in ${result.out}`);
      // Paused: it stays there.
      await page.waitForTimeout(500);
      assert.equal(comparePictures(`watched-${way}-still.png`, snap, await canvasPicture(page), false).differing, 0);

      await page.keyboard.press(' ');
      for (let i = 0; i < 4; i++) await page.keyboard.press('ArrowRight');
      const end = await ended(page);
      assert.ok(end.text.endsWith(expected), end.text);
      assert.equal(end.code, 0);
      assert.deepEqual(page.problems, []);

      // Play again is the game, not the replay again.
      await Promise.all([page.waitForURL((url) => !url.search.includes('watch')), page.click('#again')]);
      await page.waitForFunction(() => document.body.classList.contains('graphics'), null, {timeout: 10000});
      await page.context().close();
    } finally {
      fs.rmSync(dir, {recursive: true, force: true});
    }
  });
}

// The timeline under the picture: dragged, and tapped further back, the
// canvas is the native runner's picture at the tick the slider shows; the
// buttons go ten seconds back and on; a replay kept in this browser alone
// offers no link to the moment.
test('the timeline seeks a replay being watched to the native runner\'s picture there', async () => {
  const name = 'ten-minutes.bwreplay';
  const file = path.join(fixtures, name);
  const dir = tempFolder();
  const page = await newPage();
  try {
    await page.waitForFunction(() => Module.blockwellStorage && Module.blockwellStorage.db);
    await pickThrough(page, 'Watch a replay', [file]);
    await page.goto(page.url() + '&pause-at=400');
    await page.waitForFunction(() => document.body.classList.contains('watching'), null, {timeout: 10000});
    const slider = page.locator('#timeline-slider');
    await page.waitForFunction(() => document.getElementById('timeline-slider').value === '400', null, {timeout: 15000});
    assert.equal(await slider.getAttribute('max'), '11638');
    const picture = await page.locator('#screen').boundingBox();
    const bar = await page.locator('#timeline').boundingBox();
    assert.ok(bar.y >= picture.y + picture.height - 1, `the timeline at ${bar.y} is over the picture, which ends at ${picture.y + picture.height}`);
    assert.ok(await page.locator('#timeline-link').isHidden(), 'a link offered for a replay kept in this browser alone');

    // Shows the native snap of the tick the slider stands at, and stays.
    const showsTick = async (what) => {
      const tick = Number(await slider.inputValue());
      assert.ok(tick >= 1, `${what}: tick ${tick}`);
      nativeVerdicts(fixtures, [name], ['--snap-at', String(tick), path.join(dir, 'snap.png')]);
      const snap = decodePng(fs.readFileSync(path.join(dir, 'snap.png')));
      let result;
      for (const started = Date.now(); Date.now() - started < 15000; await page.waitForTimeout(100)) {
        result = comparePictures(`timeline-${tick}.png`, snap, await canvasPicture(page), false);
        if (result.differing === 0) break;
      }
      assert.equal(result.differing, 0, `${what}: ${result.differing} pixels differ at tick ${tick}; both in ${result.out}`);
      await page.waitForTimeout(300);
      assert.equal(comparePictures(`timeline-${tick}-still.png`, snap, await canvasPicture(page), false).differing, 0, what);
      assert.equal(Number(await slider.inputValue()), tick, `${what}: the slider moved on`);
      return tick;
    };
    const box = await slider.boundingBox();
    const across = (part) => box.x + box.width * part;
    await page.mouse.move(across(0.3), box.y + box.height / 2);
    await page.mouse.down();
    for (const part of [0.4, 0.5, 0.6]) await page.mouse.move(across(part), box.y + box.height / 2, {steps: 4});
    await page.mouse.up();
    const dragged = await showsTick('dragged to 60 %');
    assert.ok(dragged > 11638 * 0.5 && dragged < 11638 * 0.7, `dragged to tick ${dragged}`);
    await page.mouse.click(across(0.2), box.y + box.height / 2);
    const tapped = await showsTick('tapped at 20 %');
    assert.ok(tapped < dragged, `tapped at tick ${tapped}`);
    await page.click('#timeline-back');
    assert.equal(await showsTick('ten seconds back'), tapped - 182);
    await page.click('#timeline-on');
    await page.click('#timeline-on');
    assert.equal(await showsTick('twenty seconds on'), tapped + 182);
    await page.keyboard.press('PageUp');
    assert.equal(await showsTick('PgUp'), tapped);

    await page.keyboard.press('Escape');
    const end = await ended(page);
    assert.equal(end.code, 0);
    assert.ok(await page.locator('#timeline').isHidden(), 'the timeline stays once the replay is left');
    assert.deepEqual(page.problems, []);
  } finally {
    await page.context().close();
    fs.rmSync(dir, {recursive: true, force: true});
  }
});

// A replay with an address of its own (a board's, ?watch-url=) opens at
// &pause-at= paused, on the native runner's picture there; its timeline
// offers the link to the moment shown, and that link opens there too.
test('a replay watched from its address opens at pause-at and links to the moment shown', async () => {
  const name = 'ten-minutes.bwreplay';
  // The page's own folder serves it, as a board serves its replays.
  const served = `seek-test-${process.pid}.bwreplay`;
  fs.copyFileSync(path.join(fixtures, name), path.join(pageDir, served));
  const dir = tempFolder();
  const context = await web.browser.newContext({viewport: {width: 960, height: 760}});
  try {
    await context.grantPermissions(['clipboard-read', 'clipboard-write'], {origin: new URL(web.url).origin});
    const shows = async (page, tick, what) => {
      nativeVerdicts(fixtures, [name], ['--snap-at', String(tick), path.join(dir, 'snap.png')]);
      const snap = decodePng(fs.readFileSync(path.join(dir, 'snap.png')));
      let result;
      for (const started = Date.now(); Date.now() - started < 15000; await page.waitForTimeout(100)) {
        result = comparePictures(`linked-${tick}.png`, snap, await canvasPicture(page), false);
        if (result.differing === 0) break;
      }
      assert.equal(result.differing, 0, `${what}: ${result.differing} pixels differ at tick ${tick}; both in ${result.out}`);
      assert.equal(await page.inputValue('#timeline-slider'), String(tick), what);
    };
    const page = await openPage(web.browser, `${web.url}?watch-url=${served}&pause-at=5455`, context);
    await page.waitForFunction(() => document.body.classList.contains('watching'), null, {timeout: 15000});
    await shows(page, 5455, '&pause-at=5455');
    assert.equal(await page.textContent('#timeline-time'), '5:00 / 10:40');
    await page.keyboard.press('PageUp');
    await shows(page, 5455 - 182, 'PgUp');
    await page.click('#timeline-link');
    await page.waitForFunction(() => document.getElementById('timeline-link').textContent === 'Link copied');
    const link = await page.evaluate(() => navigator.clipboard.readText());
    const linked = new URL(link);
    assert.equal(linked.searchParams.get('watch-url'), served, link);
    assert.equal(linked.searchParams.get('pause-at'), String(5455 - 182), link);
    assert.deepEqual(page.problems, []);
    await page.close();

    const again = await openPage(web.browser, link, context);
    await again.waitForFunction(() => document.body.classList.contains('watching'), null, {timeout: 15000});
    await shows(again, 5455 - 182, 'the link opened');
    assert.deepEqual(again.problems, []);
  } finally {
    await context.close();
    fs.rmSync(path.join(pageDir, served), {force: true});
    fs.rmSync(dir, {recursive: true, force: true});
  }
});
