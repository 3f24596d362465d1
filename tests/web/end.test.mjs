// The page's start and end: the sound device from the address, the music
// in the worklet, the text screen at the end, a table that cannot be read,
// a browser without storage, and the keys the page keeps from the browser.
import {test} from 'node:test';
import assert from 'node:assert/strict';
import {pageAndBrowser, openPage, storeTable, storedTable} from './page.mjs';
import {canvasPicture, comparePictures, decodePng, pageDir, pictureShown} from './script.mjs';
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
]) {
  test(`the address ${address || '(none)'} plays through device ${answer}`, async () => {
    const page = await openPage(web.browser, web.url + address);
    await pictureShown(page);
    const text = await page.evaluate(() => document.getElementById('text').textContent);
    assert.match(text, /Music devices:\n {4}0 {2}PC speaker\n {4}1 {2}Sound output\n {2}255 {2}No sound \(quit\)\nDevice number \[1\]:\n/);
    assert.equal(text.includes('other than 0, 1 or 255'), note);
    assert.ok(text.includes(`Device number [1]:\n${answer}\n`), text);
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
  await page.click('#again');
  await page.waitForFunction(() => document.body.classList.contains('ended'), null, {timeout: 10000});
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

test('a stored table that is too short ends the program with the run-time error report', async () => {
  const page = await openPage(web.browser, web.url);
  await pictureShown(page);
  assert.equal((await storedTable(page)).length, 170, 'the first visit stores a blank table');
  await storeTable(page, Buffer.alloc(100));
  await page.reload();
  const end = await ended(page);
  assert.equal(end.code, 100);
  assert.match(end.text, /Runtime error 100 \(disk read error\)/);
  assert.equal(end.againShown, true);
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
  const full = () => page.evaluate(() => document.fullscreenElement?.id ?? null);
  await page.keyboard.press('Alt+Enter');
  await page.waitForFunction(() => document.fullscreenElement);
  assert.equal(await full(), 'stage');
  await page.keyboard.press('Alt+Enter');
  await page.waitForFunction(() => !document.fullscreenElement);
  await page.click('#full');
  await page.waitForFunction(() => document.fullscreenElement);
  assert.equal(await full(), 'stage');
  // The picture fills the screen's height or width at 4:3.
  const box = await page.evaluate(() => {
    const r = document.getElementById('screen').getBoundingClientRect();
    return {w: r.width, h: r.height, sw: window.innerWidth, sh: window.innerHeight};
  });
  assert.ok(Math.abs(box.w / box.h - 4 / 3) < 0.01, JSON.stringify(box));
  assert.ok(Math.abs(box.w - box.sw) < 1 || Math.abs(box.h - box.sh) < 1, JSON.stringify(box));
  assert.deepEqual(page.problems, []);
  await page.context().close();
});

test('the picture is 4:3, crisp and as large as the window allows', async () => {
  const page = await openPage(web.browser, web.url);
  await pictureShown(page);
  for (const [width, height] of [[1280, 640], [500, 800], [960, 760], [321, 241]]) {
    await page.setViewportSize({width, height});
    const box = await page.evaluate(() => {
      const canvas = document.getElementById('screen').getBoundingClientRect();
      const stage = document.getElementById('stage').getBoundingClientRect();
      return {w: canvas.width, h: canvas.height, sw: stage.width, sh: stage.height,
        rendering: getComputedStyle(document.getElementById('screen')).imageRendering};
    });
    const at = `${width} x ${height}: ${JSON.stringify(box)}`;
    assert.ok(Math.abs(box.w / box.h - 4 / 3) < 0.01, at);
    assert.ok(box.w <= box.sw + 0.5 && box.h <= box.sh + 0.5, at);
    assert.ok(Math.abs(box.w - box.sw) < 1 || Math.abs(box.h - box.sh) < 1, at);
    assert.equal(box.rendering, 'pixelated', at);
  }
  await page.context().close();
});
