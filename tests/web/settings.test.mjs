// The page's settings: the panel beside the full-screen button keeps them
// in the page's storage, checked line by line as the desktop checks its
// blockwell.ini; keys go to the panel's fields while one has the focus;
// bound keys steer the menu; the music's volume, square pixels, the hold
// while the page is hidden, and the menu's choices remembered for the next
// visit.
import {test} from 'node:test';
import assert from 'node:assert/strict';
import {pageAndBrowser, openPage} from './page.mjs';
import {canvasPicture, comparePictures, pageDir, pictureShown, readScript, runHeadless} from './script.mjs';

const web = pageAndBrowser(pageDir);

// A page whose storage holds these settings before it starts.
async function pageWithSettings(text, viewport = {width: 960, height: 760}) {
  const context = await web.browser.newContext({viewport});
  await context.addInitScript((lines) => {
    if (!sessionStorage.getItem('settings-put')) {
      localStorage.setItem('blockwell.ini', lines);
      sessionStorage.setItem('settings-put', '1');
    }
  }, text);
  const page = await openPage(web.browser, web.url, context);
  await pictureShown(page);
  return page;
}

// From the title to the menu, as the scripts' first lines do.
async function toMenu(page) {
  await page.waitForTimeout(1000);
  await page.keyboard.press('Enter');
  await page.waitForTimeout(600);
}

const sound = (page) => page.evaluate(() => {
  const s = Module.blockwellSound;
  return s && {received: s.received, audible: s.audible, state: s.context.state};
});

test('the panel keeps the settings, each line checked as the desktop checks it', async () => {
  const page = await openPage(web.browser, web.url);
  await pictureShown(page);
  await page.click('#settings-button');
  assert.equal(await page.isVisible('#settings'), true);
  // The fields and the list as the game's settings table gives them.
  assert.equal(await page.inputValue('#settings-volume'), '100');
  assert.equal(await page.inputValue('#settings-picture'), 'smooth');
  assert.equal(await page.isChecked('#settings-pause'), true);
  assert.equal(await page.textContent('#settings-actions'),
    'left, right, turn, drop, turn_back, down_one, pause, enter, background, fullscreen, screenshot');
  await page.fill('#settings-volume', '40');
  await page.selectOption('#settings-picture', 'pixels');
  await page.uncheck('#settings-pause');
  await page.fill('#settings-lists', 'key.left = A\nkey.right = Up\nfullscreen = yes\n# mine\npad.turn = leftshoulder');
  await page.click('#settings-keep');
  const said = await page.textContent('#settings-said');
  assert.match(said, /^line 2: key\.right: 'Up' is the game's own key for turn; key\.right keeps its default$/m);
  assert.match(said, /^line 3: only key and pad lines go here; fullscreen is not one, and is left out$/m);
  assert.equal(
    await page.evaluate(() => localStorage.getItem('blockwell.ini')),
    'music_volume = 40\npicture = pixels\npause_when_inactive = no\n' +
      'key.left = A\nkey.right = Up\n# fullscreen = yes\n# mine\npad.turn = leftshoulder\n',
  );
  // Kept means the keys are the game's again.
  assert.equal(await page.evaluate(() => document.activeElement === document.body), true);

  await page.reload();
  await pictureShown(page);
  await page.click('#settings-button');
  assert.equal(await page.inputValue('#settings-volume'), '40');
  assert.equal(await page.inputValue('#settings-picture'), 'pixels');
  assert.equal(await page.isChecked('#settings-pause'), false);
  assert.equal(await page.inputValue('#settings-lists'), 'key.left = A\nkey.right = Up\n# fullscreen = yes\n# mine\npad.turn = leftshoulder');
  await page.click('#settings-keep');
  assert.match(await page.textContent('#settings-said'), /^line 2: key\.right: 'Up'/);
  assert.deepEqual(page.problems, []);
  await page.context().close();
});

// The panel's fields and list come from the game; opened before the game
// has started, it waits for them rather than showing empty ones.
test('opened while the game is still loading, the panel waits for the game and then shows its settings', async () => {
  const context = await web.browser.newContext({viewport: {width: 960, height: 760}});
  let release;
  let asked = 0;
  const held = new Promise((resolve) => (release = resolve));
  await context.route('**/index.wasm', async (route) => {
    asked++;
    await held;
    await route.continue();
  });
  const page = await openPage(web.browser, web.url, context);
  await page.click('#settings-button');
  await page.waitForTimeout(300);
  assert.ok(asked >= 1, 'the game was not held back');
  assert.equal(await page.isVisible('#settings'), false);
  release();
  await pictureShown(page);
  await page.waitForSelector('#settings', {state: 'visible', timeout: 5000});
  assert.equal(await page.inputValue('#settings-volume'), '100');
  assert.equal(await page.textContent('#settings-actions'),
    'left, right, turn, drop, turn_back, down_one, pause, enter, background, fullscreen, screenshot');
  assert.deepEqual(page.problems, []);
  await context.close();
});

test('while a field of the panel has the focus the keys go to it, not to the game', async () => {
  const context = await web.browser.newContext({viewport: {width: 960, height: 760}});
  await context.addInitScript(() => {
    window.keysSeen = [];
    window.addEventListener('keydown', (e) => window.keysSeen.push([e.key, e.defaultPrevented]));
  });
  const page = await openPage(web.browser, web.url, context);
  await pictureShown(page);
  await toMenu(page);
  await page.click('#settings-button');
  await page.click('#settings-lists');
  await page.evaluate(() => (window.keysSeen = []));
  // Capital P and the cursor keys would move the menu's pointer.
  await page.keyboard.type('key.drop = P');
  await page.keyboard.press('ArrowDown');
  await page.keyboard.press('ArrowUp');
  assert.equal(await page.inputValue('#settings-lists'), 'key.drop = P');
  assert.ok((await page.evaluate(() => window.keysSeen)).every(([, taken]) => !taken), 'a key was taken from the field');
  await page.click('#settings-close');
  await page.waitForTimeout(400);
  // The menu as it came up: the pointer still on START.
  const expected = runHeadless('seed 7\nwait 1000\nkey Enter\nwait 600\nwait 400\nsnap menu.png\nlimit 3000\n').snaps['menu.png'];
  const result = comparePictures('menu-untouched.png', expected, await canvasPicture(page), false);
  assert.equal(result.differing, 0, `${result.differing} pixels differ; both in ${result.out}`);
  // And the keys are the game's again.
  await page.keyboard.press('ArrowDown');
  await page.waitForTimeout(400);
  const down = comparePictures('menu-one-down.png', runHeadless(readScript('menu-one-down.txt')).snaps['menu-one-down.png'],
    await canvasPicture(page), false);
  assert.equal(down.differing, 0, `${down.differing} pixels differ; both in ${down.out}`);
  await context.close();
});

test('a key of the player\'s own moves the menu, and Shift with it types as ever', async () => {
  const page = await pageWithSettings('key.drop = J\nkey.turn = W\n');
  await toMenu(page);
  await page.keyboard.press('j');
  await page.keyboard.press('j');
  await page.keyboard.press('w');
  // Shift+J is the capital J, which the menu takes for nothing.
  await page.keyboard.press('Shift+J');
  await page.waitForTimeout(400);
  const expected = runHeadless(readScript('menu-one-down.txt')).snaps['menu-one-down.png'];
  const result = comparePictures('menu-bound-down.png', expected, await canvasPicture(page), false);
  assert.equal(result.differing, 0, `${result.differing} pixels differ; both in ${result.out}`);
  assert.deepEqual(page.problems, []);
  await page.context().close();
});

test('music_volume = 0 is silence; the music plays on at 40', async () => {
  for (const [volume, silent] of [[0, true], [40, false]]) {
    const page = await pageWithSettings(`music_volume = ${volume}\n`);
    await page.keyboard.press('Enter');
    await page.waitForTimeout(500);
    const start = await sound(page);
    await page.waitForTimeout(1500);
    const end = await sound(page);
    const received = end.received - start.received;
    const audible = end.audible - start.audible;
    assert.ok(received > 10000, `${received} frames received at ${volume}`);
    if (silent) assert.equal(audible, 0, `${audible} audible frames at 0`);
    else assert.ok(audible > received * 0.9, `${audible} of ${received} audible at ${volume}`);
    await page.context().close();
  }
});

test('picture = pixels: the picture in square pixels of a whole size, as large as fits', async () => {
  const page = await pageWithSettings('picture = pixels\n');
  for (const [width, height] of [[960, 760], [1280, 640], [700, 500], [500, 800], [1000, 260]]) {
    await page.setViewportSize({width, height});
    await page.waitForTimeout(100);
    const box = await page.evaluate(() => {
      const canvas = document.getElementById('screen').getBoundingClientRect();
      const stage = document.getElementById('stage').getBoundingClientRect();
      return {w: canvas.width, h: canvas.height, sw: stage.width, sh: stage.height, ratio: devicePixelRatio,
        rendering: getComputedStyle(document.getElementById('screen')).imageRendering};
    });
    const at = `${width} x ${height}: ${JSON.stringify(box)}`;
    const k = Math.floor(Math.min((box.sw * box.ratio) / 320, (box.sh * box.ratio) / 200));
    assert.ok(k >= 1, at);
    assert.equal(Math.round(box.w * box.ratio), 320 * k, at);
    assert.equal(Math.round(box.h * box.ratio), 200 * k, at);
    assert.equal(box.rendering, 'pixelated', at);
  }
  await page.context().close();
});

test('the game stands still while the page is hidden, unless the settings say otherwise', async () => {
  const hide = (page, hidden) => page.evaluate((h) => {
    Object.defineProperty(document, 'hidden', {value: h, configurable: true});
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
  for (const [settings, held] of [['', true], ['pause_when_inactive = no\n', false]]) {
    const page = await pageWithSettings(settings);
    await page.keyboard.press('Enter');
    await page.waitForTimeout(500);
    await hide(page, true);
    await page.waitForTimeout(300);
    assert.equal((await sound(page)).state, held ? 'suspended' : 'running', settings || '(no settings)');
    await hide(page, false);
    await page.waitForTimeout(300);
    assert.equal((await sound(page)).state, 'running', settings || '(no settings)');
    await page.context().close();
  }
});

test('the menu\'s choices are there again at the next visit', async () => {
  const page = await openPage(web.browser, web.url);
  await pictureShown(page);
  await toMenu(page);
  for (const key of ['ArrowDown', 'ArrowRight', 'ArrowDown', 'ArrowDown', 'ArrowRight', 'ArrowUp', 'ArrowUp', 'ArrowUp'])
    await page.keyboard.press(key);
  await page.keyboard.press('Enter');  // START: the choices are kept
  await page.waitForTimeout(500);
  await page.reload();
  await pictureShown(page);
  await toMenu(page);
  await page.waitForTimeout(400);
  // Block style 12 and start level 1, the pointer on START, as the headless
  // platform shows the menu after the same keys.
  const expected = runHeadless(
    'seed 7\nwait 1000\nkey Enter\nwait 600\nkey Down\nkey Right\nkey Down\nkey Down\nkey Right\nkey Up\nkey Up\nkey Up\n' +
      'wait 400\nsnap menu.png\nlimit 3000\n',
  ).snaps['menu.png'];
  const result = comparePictures('menu-remembered.png', expected, await canvasPicture(page), false);
  assert.equal(result.differing, 0, `${result.differing} pixels differ; both in ${result.out}`);
  assert.deepEqual(page.problems, []);
  await page.context().close();
});
