// The page on a phone: a viewport of one, touch and a coarse pointer. The
// page's buttons around the picture in portrait and in landscape, hidden
// after a key and back at a touch; a whole game played and a name entered
// by touch alone, the name typed into the page's field as a phone's
// keyboard types (Input.insertText); the first tap starts the sound; a
// held button repeats as a held key does.
import {test} from 'node:test';
import assert from 'node:assert/strict';
import {pageAndBrowser, openPage, tableWithName} from './page.mjs';
import {launchRaw, openRaw} from './cdp.mjs';
import {assertSameGame, comparePictures, gameStartHundredths, headlessSeed, pageDir, parseScript, pictureShown, playInPage,
  readScript, runHeadless, canvasPicture} from './script.mjs';

const web = pageAndBrowser(pageDir);

export const portrait = {viewport: {width: 390, height: 844}, hasTouch: true, isMobile: true, deviceScaleFactor: 3};
export const landscape = {viewport: {width: 844, height: 390}, hasTouch: true, isMobile: true, deviceScaleFactor: 3};

const names = ['Left', 'Right', 'Turn', 'Drop', 'Turn back, Space', 'One row down, 5', 'Pause, Esc', 'Enter', 'S, Background'];
// The script's keys and the buttons that give them.
const buttonOf = {Left: 'Left', Right: 'Right', Up: 'Turn', '2': 'Drop', Down: 'Drop', Enter: 'Enter', Esc: 'Pause, Esc',
  Space: 'Turn back, Space', '5': 'One row down, 5', s: 'S, Background'};

async function phonePage(options, seed) {
  const context = await web.browser.newContext(options);
  if (seed !== undefined) await context.addInitScript((s) => (window.blockwellTestSeed = s), seed);
  const page = await openPage(web.browser, web.url, context);
  await pictureShown(page);
  return page;
}

const button = (page, name) => page.getByRole('button', {name, exact: true});
const boxes = (page) => page.evaluate((names) => {
  const box = (e) => {
    const r = e.getBoundingClientRect();
    return {x: r.x, y: r.y, w: r.width, h: r.height, shown: r.width > 0 && getComputedStyle(e).visibility !== 'hidden'};
  };
  const buttons = {};
  for (const b of document.querySelectorAll('#stage button')) buttons[b.getAttribute('aria-label') || b.textContent] = box(b);
  return {canvas: box(document.getElementById('screen')), buttons, names,
    coarse: matchMedia('(pointer: coarse)').matches, view: {w: innerWidth, h: innerHeight}};
}, names);

// A tap at a button's middle, as one finger: press and let go.
async function tap(page, name) {
  const b = (await boxes(page)).buttons[name];
  await page.touchscreen.tap(b.x + b.w / 2, b.y + b.h / 2);
}

for (const [orientation, options] of [['portrait', portrait], ['landscape', landscape]]) {
  test(`in ${orientation} the buttons are around the picture, each a thumb's size, and give way to a keyboard until a touch`, async () => {
    const page = await phonePage(options);
    let laid = await boxes(page);
    assert.ok(laid.coarse, 'the phone\'s pointer is coarse');
    const {canvas, view} = laid;
    assert.ok(canvas.w > 0.5 * Math.min(view.w, (view.h * 4) / 3), JSON.stringify(laid));
    for (const name of names) {
      await button(page, name).waitFor({state: 'visible'});
      const b = laid.buttons[name];
      assert.ok(b && b.shown, `${name}: ${JSON.stringify(b)}`);
      assert.ok(b.w >= 48 && b.h >= 48, `${name} is ${b.w} x ${b.h}`);
      assert.ok(b.x >= 0 && b.y >= 0 && b.x + b.w <= view.w && b.y + b.h <= view.h, `${name} is off the screen`);
      // Never over the picture: below it in portrait, beside it in landscape.
      if (orientation === 'portrait') assert.ok(b.y >= canvas.y + canvas.h, `${name} over the picture`);
      else assert.ok(b.x + b.w <= canvas.x || b.x >= canvas.x + canvas.w, `${name} over the picture`);
    }
    if (orientation === 'landscape') {
      for (const name of ['Left', 'Right', 'Turn', 'Drop']) assert.ok(laid.buttons[name].x < canvas.x, `${name} left of the picture`);
      for (const name of names.slice(4)) assert.ok(laid.buttons[name].x > canvas.x, `${name} right of the picture`);
    }
    // The name's button only while a name is typed.
    assert.equal(laid.buttons['Type name'].shown, false);

    // A keyboard: the picture alone, as large as on a desktop; a touch
    // brings the buttons back.
    await page.keyboard.press('x');
    for (const name of names) await button(page, name).waitFor({state: 'hidden'});
    laid = await boxes(page);
    assert.ok(Math.abs(laid.canvas.w - Math.min(view.w, ((view.h - 28) * 4) / 3)) < 2, JSON.stringify(laid.canvas));
    await page.touchscreen.tap(laid.canvas.x + 10, laid.canvas.y + 10);
    for (const name of names) await button(page, name).waitFor({state: 'visible'});
    assert.deepEqual(page.problems, []);
    await page.context().close();
  });
}

// The pad's Drop is the Down key, whose code is the letter P (the game's
// own rule): the drops tapped while the curtain closes reach the name. So
// the game here drops with Down, and the name is cleared first, on both
// sides, which the field's Backspace does in the page.
test('a whole game played and a name entered by touch alone is kept as the headless game is', async () => {
  const game = readScript('whole-game.txt').replace(/^key 2$/gm, 'key Down')
    .replace(/^type ABX$/m, 'key Backspace\n'.repeat(7) + 'type ABX');
  const headless = runHeadless(game);
  assert.equal(headless.table.subarray(1, 4).toString('latin1'), 'ABC');
  const page = await phonePage(portrait, headlessSeed(parseScript(game).seed, gameStartHundredths));
  let typing = null;
  // The name entry: its button, and only Enter of the page's keys.
  const field = async () => {
    if (typing) return;
    await button(page, 'Type name').waitFor({state: 'visible'});
    typing = await boxes(page);
    await tap(page, 'Drop');
    await tap(page, 'S, Background');
    await button(page, 'Type name').tap();
    assert.equal(await page.evaluate(() => document.activeElement.id), 'name-field');
  };
  await playInPage(page, game, {
    press: async (key) => {
      if (key !== 'Backspace') return tap(page, buttonOf[key]);
      await field();
      await page.keyboard.press('Backspace');  // the phone keyboard's, into the field
    },
    type: async (letters) => {
      await field();
      await page.keyboard.insertText(letters);
    },
  });
  assertSameGame(await tableWithName(page, 'ABC'), headless.table);
  // Keys typed into the field are the phone keyboard's: the buttons stay.
  assert.ok(typing.buttons.Enter.shown);
  await button(page, 'Type name').waitFor({state: 'hidden'});
  assert.equal(await button(page, 'Left').isVisible(), true);
  assert.deepEqual(page.problems, []);
  await page.context().close();
});

test('the first tap starts the sound, in a browser that wants a gesture first', async () => {
  const browser = await launchRaw({autoplay: false});
  try {
    const page = await openRaw(browser, web.url);
    await page.send('Emulation.setTouchEmulationEnabled', {enabled: true, maxTouchPoints: 5});
    await page.waitFor('document.body.classList.contains("graphics") && Module.blockwellSound');
    const state = () => page.evaluate('[Module.blockwellSound.context.state, navigator.userActivation.hasBeenActive]');
    await new Promise((resolve) => setTimeout(resolve, 500));
    assert.deepEqual(await state(), ['suspended', false], 'no sound before the player did anything');
    // A touch lets a page start its sound only as it ends.
    const point = [{x: 100, y: 100}];
    await page.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: point});
    await page.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
    await page.waitFor('Module.blockwellSound.context.state === "running"', 5000);
  } finally {
    await browser.close();
  }
});

// Right held on BLOCKS STYLE steps the style once, then again every 50 ms
// after half a second: the picture is the menu after some number of single
// presses, never after one alone.
test('a button held repeats as a held key does', async () => {
  const page = await phonePage(portrait);
  const steps = ['seed 1', 'wait 1000', 'key Enter', 'wait 600', 'key Down', 'wait 100'];
  for (let n = 1; n <= 16; n++) steps.push('key Right', 'wait 100', `snap right-${n}.png`);
  const expected = runHeadless(steps.join('\n')).snaps;
  await page.waitForTimeout(1000);
  await tap(page, 'Enter');
  await page.waitForTimeout(600);
  await tap(page, 'Drop');
  await page.waitForTimeout(200);
  const b = (await boxes(page)).buttons.Right;
  const cdp = await page.context().newCDPSession(page);
  const point = [{x: b.x + b.w / 2, y: b.y + b.h / 2}];
  await cdp.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: point});
  await page.waitForTimeout(150);
  assert.equal(await page.evaluate(() => document.querySelector('[data-button="right"]').classList.contains('pressed')), true, 'lit while held');
  await page.waitForTimeout(650);
  await cdp.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
  await page.waitForTimeout(200);
  const shown = await canvasPicture(page);
  const matches = Object.keys(expected).filter((name) => comparePictures(name, expected[name], shown, false).differing === 0);
  assert.equal(matches.length, 1, `the menu after ${matches.join(', ') || 'none of 1..16'} presses`);
  const n = Number(matches[0].match(/\d+/)[0]);
  assert.ok(n >= 3 && n <= 10, `${n} steps in 0.8 s`);
  assert.equal(await page.evaluate(() => document.querySelector('[data-button="right"]').classList.contains('pressed')), false);
  assert.deepEqual(page.problems, []);
  await page.context().close();
});
