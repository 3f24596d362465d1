// What reaches the screen, taken from the browser's own composited frame:
// with picture = pixels every game pixel is k x k device pixels of its own
// colour, k the same for every column and row, at several sizes and
// device-pixel ratios. (The smooth picture's canvas is tried in
// end.test.mjs: every game pixel a whole square there.)
import {test} from 'node:test';
import assert from 'node:assert/strict';
import {pageAndBrowser, openPage} from './page.mjs';
import {canvasPicture, decodePng, pageDir, playInPage, readScript} from './script.mjs';

const web = pageAndBrowser(pageDir);

// The page of keys stands still: its picture is read from the canvas and
// from the screen at one moment.
async function keysPage(setting, width, height, ratio) {
  const context = await web.browser.newContext({viewport: {width, height}, deviceScaleFactor: ratio});
  await context.addInitScript((lines) => localStorage.setItem('blockwell.ini', lines), `picture = ${setting}\n`);
  const page = await openPage(web.browser, web.url, context);
  await playInPage(page, readScript('controls.txt'));
  await page.waitForTimeout(200);
  const box = await page.evaluate(() => {
    const r = document.getElementById('screen').getBoundingClientRect();
    return {x: r.x, y: r.y, width: r.width, height: r.height};
  });
  const shot = decodePng(await page.screenshot({scale: 'device', animations: 'allow'}));
  return {context, page, box, shot, picture: await canvasPicture(page)};
}

// Sizes of a desktop's window, a large screen, a phone, and small and wide
// ones, at one, two and three device pixels to a CSS pixel.
const sizes = [[960, 760, 1], [1920, 1080, 1], [390, 844, 3], [700, 500, 2], [1000, 260, 1], [500, 800, 2]];

// The device pixels of the screenshot that are not their game pixel's
// colour, the picture's k x k squares laid from device pixel (ox, oy).
function wrongPixels(shot, picture, k, ox, oy) {
  let wrong = 0, first = null;
  for (let y = 0; y < 200 * k; y++) {
    for (let x = 0; x < 320 * k; x++) {
      const s = ((y + oy) * shot.width + x + ox) * shot.channels;
      const p = (Math.floor(y / k) * 320 + Math.floor(x / k)) * 4;
      if (shot.data[s] !== picture.data[p] || shot.data[s + 1] !== picture.data[p + 1] || shot.data[s + 2] !== picture.data[p + 2]) {
        wrong++;
        first ??= {x, y};
      }
    }
  }
  return {wrong, first};
}

test('picture = pixels: every game pixel on the screen k x k device pixels of its colour', async () => {
  for (const [width, height, ratio] of sizes) {
    const {context, page, box, shot, picture} = await keysPage('pixels', width, height, ratio);
    const at = `${width} x ${height} at ${ratio}`;
    const k = box.width * ratio / 320;
    assert.ok(Number.isInteger(k) && k >= 1, `${at}: ${box.width * ratio} device pixels wide`);
    assert.equal(box.height * ratio, 200 * k, at);
    // The layout may put the canvas between device pixels (centred in its
    // room); the compositor lays it on whole ones, the nearer below or
    // above. At one of those each device pixel shows its game pixel's
    // colour exactly: no column or row of another width, no blend.
    let best = null;
    for (const ox of new Set([Math.floor(box.x * ratio), Math.ceil(box.x * ratio)]))
      for (const oy of new Set([Math.floor(box.y * ratio), Math.ceil(box.y * ratio)])) {
        const tried = wrongPixels(shot, picture, k, ox, oy);
        if (!best || tried.wrong < best.wrong) best = tried;
      }
    assert.equal(best.wrong, 0, `${at}: ${best.wrong} device pixels not their game pixel's colour, the first at ${JSON.stringify(best.first)}`);
    assert.deepEqual(page.problems, []);
    await context.close();
  }
});
