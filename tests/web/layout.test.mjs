// The page at the sizes players meet it, from the narrowest phone up: the
// picture whole, inside the window and as large as the room beside the
// controls allows; every shown control inside the window, off the picture
// and a finger's size on a touch screen; a footer notice in a place of its
// own, never over a control (what a tap at a control's middle reaches is
// the control). Each size on a touch screen with the page's buttons, and
// after a key, with the picture alone.
import {test} from 'node:test';
import assert from 'node:assert/strict';
import {pageAndBrowser, openPage} from './page.mjs';
import {pageDir, pictureShown} from './script.mjs';

const web = pageAndBrowser(pageDir);

export const sizes = [
  [320, 568],
  [360, 740],
  [390, 844],
  [844, 390],
  [640, 360],
  [568, 320],
  [1024, 1366],
];

export const phone = (width, height) => ({viewport: {width, height}, hasTouch: true, isMobile: true, deviceScaleFactor: 2});

// The canvas, the stage and every control shown, with what a tap at each
// control's middle reaches.
export const measure = (page) =>
  page.evaluate(() => {
    const box = (e) => {
      const r = e.getBoundingClientRect();
      return {x: r.x, y: r.y, w: r.width, h: r.height};
    };
    const shown = (e) => {
      const r = e.getBoundingClientRect();
      return r.width > 0 && r.height > 0 && getComputedStyle(e).visibility !== 'hidden';
    };
    const controls = [];
    for (const e of document.querySelectorAll('button, a[href], input, select, textarea')) {
      if (!shown(e)) continue;
      const b = box(e);
      // A link in a notice's text may wrap: its first line's middle.
      const first = e.getClientRects()[0];
      const hit = document.elementFromPoint(first.x + first.width / 2, first.y + first.height / 2);
      controls.push({name: e.id || e.getAttribute('aria-label') || e.textContent.trim(), ...b, hit: !!hit && (hit === e || e.contains(hit)),
        inNotice: !!e.closest('#notice')});
    }
    const notice = document.getElementById('notice');
    return {
      view: {w: innerWidth, h: innerHeight},
      canvas: box(document.getElementById('screen')),
      picture: box(document.getElementById('picture')),
      notice: shown(notice) ? box(notice) : null,
      controls,
      scrolls: document.documentElement.scrollWidth > innerWidth || document.documentElement.scrollHeight > innerHeight,
    };
  });

const overlap = (a, b) => a.x < b.x + b.w - 0.5 && b.x < a.x + a.w - 0.5 && a.y < b.y + b.h - 0.5 && b.y < a.y + a.h - 0.5;
const inside = (a, view) => a.x >= -0.5 && a.y >= -0.5 && a.x + a.w <= view.w + 0.5 && a.y + a.h <= view.h + 0.5;

// What holds at every size, with or without the page's buttons.
export function assertLaidOut(laid, label, {touch}) {
  const at = `${label}: ${JSON.stringify(laid)}`;
  const {canvas, picture, view} = laid;
  assert.equal(laid.scrolls, false, `the page scrolls; ${at}`);
  assert.ok(inside(canvas, view), `the picture leaves the window; ${at}`);
  assert.ok(Math.abs(canvas.w / canvas.h - 4 / 3) < 0.01, `the picture is not 4:3; ${at}`);
  // As large as its place: as wide or as tall as the room the controls leave.
  assert.ok(Math.abs(canvas.w - picture.w) < 1 || Math.abs(canvas.h - picture.h) < 1, `the picture is smaller than its place; ${at}`);
  assert.ok(laid.controls.length > 0, at);
  for (const c of laid.controls) {
    assert.ok(inside(c, view), `${c.name} leaves the window; ${at}`);
    assert.ok(!overlap(c, canvas), `${c.name} lies over the picture; ${at}`);
    assert.ok(c.hit, `a tap at the middle of ${c.name} reaches something else; ${at}`);
    // A link in a notice's line is the notice's own, a word of its text.
    if (c.inNotice) continue;
    if (touch) assert.ok(c.w >= 44 && c.h >= 44, `${c.name} is ${c.w} x ${c.h}, under a finger's 44px; ${at}`);
    if (laid.notice) assert.ok(!overlap(c, laid.notice), `the notice lies over ${c.name}; ${at}`);
  }
}

// A notice as long as the page's longest (a kept-aside table's, with its
// link), and a second one.
const sayNotices = (page) =>
  page.evaluate(() => {
    const link = document.createElement('a');
    link.href = '#kept';
    link.textContent = 'his-kept-2027-01-04.dat';
    Module.blockwellSay('The stored table could not be read; it is kept aside as ', link, ' and a new one started.');
    Module.blockwellSay('No sound: this browser gave the page no audio device.');
  });

for (const [width, height] of sizes) {
  test(`at ${width}x${height} the picture is whole and as large as the room allows, every control inside the window, off the picture and clear of the notices`, async () => {
    const context = await web.browser.newContext(phone(width, height));
    const page = await openPage(web.browser, web.url, context);
    await pictureShown(page);
    const pad = page.getByRole('button', {name: 'Left', exact: true});
    await pad.waitFor({state: 'visible'});
    let laid = await measure(page);
    assertLaidOut(laid, 'the page\'s buttons', {touch: true});
    // Nothing is cut off: the widest phone's picture fills the width in
    // portrait; in landscape the buttons leave it at least half the width.
    if (height > width) assert.ok(Math.abs(laid.canvas.w - width) < 1, JSON.stringify(laid.canvas));
    else assert.ok(laid.canvas.w >= width / 2, JSON.stringify(laid.canvas));

    await sayNotices(page);
    laid = await measure(page);
    assert.ok(laid.notice, 'the notices are shown');
    assertLaidOut(laid, 'the page\'s buttons and two notices', {touch: true});

    // A key: the page's buttons give way and the picture has the stage.
    await page.keyboard.press('x');
    await pad.waitFor({state: 'hidden'});
    laid = await measure(page);
    assertLaidOut(laid, 'the picture alone', {touch: false});
    assert.ok(Math.abs(laid.canvas.w - width) < 1 || Math.abs(laid.canvas.h - laid.picture.h) < 1, JSON.stringify(laid.canvas));
    assert.deepEqual(page.problems, []);
    await context.close();
  });
}

test('full screen is the whole page: the footer stays, its button leaves full screen, and the picture fits above it', async () => {
  const context = await web.browser.newContext(phone(640, 360));
  const page = await openPage(web.browser, web.url, context);
  await pictureShown(page);
  await page.getByRole('button', {name: 'Full screen', exact: true}).click();
  await page.waitForFunction(() => document.fullscreenElement === document.documentElement);
  const leave = page.getByRole('button', {name: 'Leave full screen', exact: true});
  await leave.waitFor({state: 'visible'});
  await page.getByRole('button', {name: 'Settings', exact: true}).waitFor({state: 'visible'});
  assertLaidOut(await measure(page), 'in full screen', {touch: true});
  // The panels too.
  await page.getByRole('button', {name: 'Settings', exact: true}).click();
  await page.locator('#settings').waitFor({state: 'visible'});
  assert.equal(await page.evaluate(() => document.fullscreenElement === document.documentElement), true);
  await page.keyboard.press('Escape');
  await page.locator('#settings').waitFor({state: 'hidden'});
  await leave.click();
  await page.waitForFunction(() => !document.fullscreenElement);
  await page.getByRole('button', {name: 'Full screen', exact: true}).waitFor({state: 'visible'});
  assert.deepEqual(page.problems, []);
  await context.close();
});
