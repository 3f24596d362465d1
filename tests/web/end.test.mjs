// The page's start and end: the sound device from the address, the music
// in the worklet, the text screen at the end, a table that cannot be read,
// a browser without storage, and the keys the page keeps from the browser.
import {test} from 'node:test';
import assert from 'node:assert/strict';
import {pageAndBrowser, lostToNameEntry, openPage, storeTable, storedTable} from './page.mjs';
import {canvasPicture, comparePictures, decodePng, pageDir, pictureShown, record} from './script.mjs';
import fs from 'node:fs';

const web = pageAndBrowser(pageDir);

async function ended(page) {
  await page.waitForFunction(() => document.body.classList.contains('ended'), null, {timeout: 10000});
  return page.evaluate(() => ({
    code: Number(document.body.dataset.exitCode),
    text: document.getElementById('text').textContent,
    canvasShown: getComputedStyle(document.getElementById('screen')).display !== 'none',
    againShown: getComputedStyle(document.getElementById('again')).display !== 'none' &&
      getComputedStyle(document.getElementById('end')).display !== 'none',
  }));
}

// A page in a browser that lacks one of its interfaces (the property of
// window taken away before the page's own scripts run), shown and started.
async function pageWithout(property) {
  const context = await web.browser.newContext();
  await context.addInitScript((name) => Object.defineProperty(window, name, {value: undefined}), property);
  const page = await openPage(web.browser, web.url, context);
  await pictureShown(page);
  await page.keyboard.press('Enter');
  return page;
}

const sound = (page) => page.evaluate(() => {
  const s = Module.blockwellSound;
  return s && {kind: s.kind, rate: s.rate, channels: s.channels, played: s.played, received: s.received, audible: s.audible, fine: s.fine};
});

// What the text screen shows of the device prompt, and the device taken.
for (const [address, answer, note] of [
  ['', '1', false],
  ['?device=1', '1', false],
  ['?device=0', '0', false],
  ['?device=7', '1', true],
  ['?device=1;rm', '1', true],
  ['?device=abc', '1', true],
]) {
  test(`the address ${address || '(none)'} plays through device ${answer}`, async () => {
    const page = await openPage(web.browser, web.url + address);
    await pictureShown(page);
    const text = await page.evaluate(() => document.getElementById('text').textContent);
    assert.match(text, /Music devices:\n {4}0 {2}PC speaker\n {4}1 {2}Sound output\n {2}255 {2}No sound \(quit\)\nDevice number \[1\]:\n/);
    assert.equal(text.includes('other than 0, 1 or 255'), note);
    assert.ok(text.includes(`Device number [1]:\n${answer}\n`), text);
    // The text screen is gone with the picture: the note stays on the page.
    assert.equal((await page.textContent('#notice')).includes('other than 0, 1 or 255'), note);
    assert.deepEqual(page.problems, []);
    await page.context().close();
  });
}

test('the music reaches the worklet at 10000 Hz, non-silent, while the game runs', async () => {
  const page = await openPage(web.browser, web.url);
  await pictureShown(page);
  await page.keyboard.press('Enter');
  await page.waitForTimeout(500);
  const start = await sound(page);
  await page.waitForTimeout(2000);
  const end = await sound(page);
  assert.equal(end.kind, 'AudioWorklet');
  assert.equal(end.rate, 10000);
  assert.equal(end.channels, 2);
  // Two seconds of frames, give or take what one report lags.
  const played = end.played - start.played;
  const received = end.received - start.received;
  assert.ok(played > 18000 && played < 22000, `played ${played}`);
  assert.ok(received > 18000 && received < 22000, `received ${received}`);
  assert.ok(end.audible - start.audible > received * 0.9, `${end.audible - start.audible} audible of ${received}`);
  assert.ok(end.fine > 0, 'the sound output has the full resolution');
  assert.deepEqual(page.problems, []);
  await page.context().close();
});

test('without an AudioWorklet a ScriptProcessor plays the music', async () => {
  const page = await pageWithout('AudioWorkletNode');
  await page.waitForTimeout(500);
  const start = await sound(page);
  await page.waitForTimeout(2000);
  const end = await sound(page);
  assert.equal(end.kind, 'ScriptProcessor');
  assert.equal(end.rate, 10000);
  const played = end.played - start.played;
  assert.ok(played > 18000 && played < 22000, `played ${played}`);
  assert.deepEqual(page.problems, []);
  await page.context().close();
});

test('the PC speaker is mono in 64 steps', async () => {
  const page = await openPage(web.browser, web.url + '?device=0');
  await pictureShown(page);
  await page.keyboard.press('Enter');
  await page.waitForTimeout(1500);
  const s = await sound(page);
  assert.equal(s.channels, 1);
  assert.ok(s.audible > 5000, `${s.audible} audible`);
  assert.equal(s.fine, 0);
  await page.context().close();
});

test('device 255 ends the program with the text screen and a way to play again', async () => {
  const page = await openPage(web.browser, web.url + '?device=255');
  const end = await ended(page);
  assert.equal(end.code, 1);
  assert.match(end.text, /Device number \[1\]:\n255\n/);
  assert.equal(end.canvasShown, false);
  assert.equal(end.againShown, true);
  assert.ok(!(await sound(page)), 'no sound output was opened');
  assert.deepEqual(page.problems, []);
  // Playing again asks for the default device, and the game starts.
  await page.goto(web.url + '?device=255&pause=no');
  await ended(page);
  await page.click('#again');
  await pictureShown(page);
  assert.equal(new URL(page.url()).search, '?pause=no');
  assert.match(await page.evaluate(() => document.getElementById('text').textContent), /Device number \[1\]:\n1\n/);
  assert.deepEqual(page.problems, []);
  await page.context().close();
});

test('EXIT in the menu ends the program with the text screen', async () => {
  const page = await openPage(web.browser, web.url);
  await pictureShown(page);
  // The title takes keys once its colours are in.
  await page.waitForTimeout(1000);
  await page.keyboard.press('Enter');
  await page.waitForTimeout(600);
  for (let i = 0; i < 6; i++) await page.keyboard.press('ArrowDown');
  await page.keyboard.press('Enter');
  const end = await ended(page);
  assert.equal(end.code, 1);
  assert.equal(end.canvasShown, false);
  assert.equal(end.againShown, true);
  assert.deepEqual(page.problems, []);
  await page.context().close();
});

// A stored table the game cannot read would end every visit: it is kept
// aside under a dated name, offered for download, and a blank one takes
// its place, as the desktop's launcher does with a short his.dat.
for (const [what, contents, says] of [
  ['10 bytes', Buffer.from('0123456789'), /The stored table was shorter than a table \(10 bytes\); kept aside as his\.dat\.broken-\d{8}-\d{6}, and a blank one made\./],
  ['no bytes', 'not a table', /The stored table held no bytes; kept aside as his\.dat\.broken-\d{8}-\d{6}, and a blank one made\./],
]) {
  test(`a stored table of ${what} is kept aside and a blank one used`, async () => {
    const context = await web.browser.newContext({acceptDownloads: true});
    const page = await openPage(web.browser, web.url, context);
    await pictureShown(page);
    const blank = await storedTable(page);
    assert.equal(blank.length, 170, 'the first visit stores a blank table');
    await storeTable(page, contents);
    await page.reload();
    await pictureShown(page);
    const notice = await page.textContent('#notice');
    assert.match(notice, says);
    const name = notice.match(/his\.dat\.broken-\d{8}-\d{6}/)[0];
    assert.deepEqual(await storedTable(page), blank);
    // Kept as it was: the bytes, or what the record held, written out.
    const kept = await storedTable(page, '/kept/' + name);
    assert.ok(kept.toString('latin1').includes(contents.toString('latin1')), kept.toString('latin1'));
    const [download] = await Promise.all([page.waitForEvent('download'), page.click('#notice a')]);
    assert.equal(download.suggestedFilename(), name);
    assert.deepEqual(fs.readFileSync(await download.path()), kept);
    // The game goes on, to the menu and back to the title with a blank table.
    await page.waitForTimeout(1000);
    await page.keyboard.press('Enter');
    await page.waitForTimeout(600);
    assert.equal(await page.evaluate(() => document.body.classList.contains('ended')), false);
    assert.deepEqual(page.problems, []);
    await context.close();
  });
}

// The way out saves a name being typed, and a save waits for the lock of
// the stored table: the page's way out must be able to wait.
test('Ctrl+C during the name entry stores the letters typed so far and ends the program', async () => {
  const page = await openPage(web.browser, web.url);
  await pictureShown(page);
  // Room for a game that scores nothing.
  await storeTable(page, Buffer.concat(Array.from({length: 10}, (_, i) => record('ZZZ', -1 - i))));
  await page.reload();
  await pictureShown(page);
  await lostToNameEntry(page);
  await page.keyboard.type('CTRL');
  await page.keyboard.press('Control+c');
  const end = await ended(page);
  assert.equal(end.code, 1);
  const stored = await storedTable(page);
  assert.equal(stored.subarray(1, 8).toString('latin1'), 'CTRL]]]');
  assert.equal(stored.readInt32LE(8), 0);
  assert.equal(stored.subarray(18, 25).toString('latin1'), 'ZZZ]]]]');
  assert.deepEqual(page.problems, []);
  await page.context().close();
});

test('without the browser\'s storage the game runs and the page says the scores are not kept', async () => {
  const page = await pageWithout('indexedDB');
  await page.waitForTimeout(600);
  assert.match(await page.textContent('#notice'), /scores will not be kept/);
  assert.deepEqual(page.problems, []);
  await page.context().close();
});

// The keys the game takes are kept from the browser (no scrolling, no
// shortcut); the others are the browser's.
test('the keys the game takes are kept from the browser, the rest are not', async () => {
  const context = await web.browser.newContext();
  await context.addInitScript(() => {
    window.keysSeen = [];
    window.addEventListener('keydown', (e) => window.keysSeen.push([e.key, e.defaultPrevented]));
  });
  const page = await openPage(web.browser, web.url, context);
  await pictureShown(page);
  const cases = [
    ['ArrowDown', true], ['Space', true], ['Backspace', true], ['Tab', true], ['F1', true],
    ['a', true], ['Shift+K', true], ['Escape', true], ['F12', true], ['Alt+Enter', true],
    ['F5', true], ['F11', false], ['Control+l', false], ['Control+Shift+I', false], ['Shift', false],
  ];
  for (const [key] of cases) await page.keyboard.press(key);
  const seen = await page.evaluate(() => window.keysSeen);
  const lastOf = (key) => {
    const name = key.split('+').pop();
    const k = name === 'Space' ? ' ' : name.length === 1 && key.includes('Shift') ? name.toUpperCase() : name;
    return seen.filter(([s]) => s === k).pop();
  };
  for (const [key, kept] of cases) assert.equal(lastOf(key)?.[1], kept, key);
  await context.close();
});

test('F12 offers the picture as a 320 x 200 indexed PNG, the one on the canvas', async () => {
  const context = await web.browser.newContext({acceptDownloads: true});
  const page = await openPage(web.browser, web.url, context);
  await pictureShown(page);
  await page.waitForTimeout(1000);
  await page.keyboard.press('Enter');
  await page.waitForTimeout(600);
  const names = [];
  for (let i = 0; i < 2; i++) {
    const [download] = await Promise.all([page.waitForEvent('download'), page.keyboard.press('F12')]);
    names.push(download.suggestedFilename());
    const png = decodePng(fs.readFileSync(await download.path()));
    assert.equal(png.width, 320);
    assert.equal(png.height, 200);
    assert.ok(png.palette && png.palette.length === 256, 'indexed, with the whole palette');
    const result = comparePictures('f12.png', png, await canvasPicture(page), false);
    assert.equal(result.differing, 0, `${result.differing} pixels differ; both in ${result.out}`);
  }
  assert.deepEqual(names, ['blockwell-0000.png', 'blockwell-0001.png']);
  assert.deepEqual(page.problems, []);
  await context.close();
});

test('Alt+Enter and the button turn full screen on and off', async () => {
  const page = await openPage(web.browser, web.url);
  await pictureShown(page);
  // The whole page: the footer stays, with its way out.
  const full = () => page.evaluate(() => document.fullscreenElement?.tagName ?? null);
  await page.keyboard.press('Alt+Enter');
  await page.waitForFunction(() => document.fullscreenElement);
  assert.equal(await full(), 'HTML');
  await page.keyboard.press('Alt+Enter');
  await page.waitForFunction(() => !document.fullscreenElement);
  await page.click('#full');
  await page.waitForFunction(() => document.fullscreenElement);
  assert.equal(await full(), 'HTML');
  // The picture fills the screen's width or its height above the footer at 4:3.
  const box = await page.evaluate(() => {
    const r = document.getElementById('screen').getBoundingClientRect();
    return {w: r.width, h: r.height, sw: window.innerWidth, sh: document.getElementById('bar').getBoundingClientRect().top};
  });
  assert.ok(Math.abs(box.w / box.h - 4 / 3) < 0.01, JSON.stringify(box));
  assert.ok(Math.abs(box.w - box.sw) < 1 || Math.abs(box.h - box.sh) < 1, JSON.stringify(box));
  assert.deepEqual(page.problems, []);
  await page.context().close();
});

// The canvas holds the picture k times as large, k the least whole number
// that is at least as large as the canvas is shown in the device's pixels;
// the picture is drawn into it by whole pixels, every game pixel a k x k
// square of one colour, and the browser shrinks that smoothly.
test('the picture is 4:3, as large as the window allows, and every game pixel as wide as the next', async () => {
  for (const [width, height, ratio] of [[1024, 768, 1], [333, 777, 1], [960, 760, 2], [1280, 640, 1], [500, 800, 1], [321, 241, 1]]) {
    const context = await web.browser.newContext({viewport: {width, height}, deviceScaleFactor: ratio});
    const page = await openPage(web.browser, web.url, context);
    await pictureShown(page);
    await page.waitForTimeout(300);
    const box = await page.evaluate(() => {
      const canvas = document.getElementById('screen');
      const shown = canvas.getBoundingClientRect();
      const stage = document.getElementById('picture').getBoundingClientRect();
      const k = canvas.width / 320;
      // Every game pixel's square, one colour throughout.
      const pixels = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
      let torn = 0;
      for (let y = 0; y < canvas.height; y++) {
        for (let x = 0; x < canvas.width; x++) {
          const at = (y * canvas.width + x) * 4;
          const corner = ((y - (y % k)) * canvas.width + (x - (x % k))) * 4;
          if (pixels[at] !== pixels[corner] || pixels[at + 1] !== pixels[corner + 1] || pixels[at + 2] !== pixels[corner + 2]) torn++;
        }
      }
      return {w: shown.width, h: shown.height, sw: stage.width, sh: stage.height, canvasWidth: canvas.width,
        canvasHeight: canvas.height, ratio: devicePixelRatio, torn, rendering: getComputedStyle(canvas).imageRendering};
    });
    const at = `${width} x ${height} at ${ratio}: ${JSON.stringify(box)}`;
    assert.ok(Math.abs(box.w / box.h - 4 / 3) < 0.01, at);
    assert.ok(box.w <= box.sw + 0.5 && box.h <= box.sh + 0.5, at);
    assert.ok(Math.abs(box.w - box.sw) < 1 || Math.abs(box.h - box.sh) < 1, at);
    const k = Math.max(Math.ceil((box.w * ratio) / 320 - 1e-6), Math.ceil((box.h * ratio) / 200 - 1e-6));
    assert.equal(box.canvasWidth, k * 320, at);
    assert.equal(box.canvasHeight, k * 200, at);
    assert.equal(box.torn, 0, at);
    assert.equal(box.rendering, 'auto', at);
    // Resized, the canvas follows.
    await page.setViewportSize({width: Math.round(width / 2), height: Math.round(height / 2)});
    await page.waitForTimeout(300);
    const smaller = await page.evaluate(() => document.getElementById('screen').width);
    assert.ok(smaller < box.canvasWidth && smaller % 320 === 0, `${at}, then ${smaller}`);
    assert.deepEqual(page.problems, []);
    await context.close();
  }
});
