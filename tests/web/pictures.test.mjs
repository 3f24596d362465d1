// The page shows what the headless platform shows at the same moment, pixel
// for pixel, on screens reached by real key presses.
import {test} from 'node:test';
import assert from 'node:assert/strict';
import {pageAndBrowser, openPage} from './page.mjs';
import {canvasPicture, comparePictures, pageDir, pictureShown, playInPage, readScript, runHeadless} from './script.mjs';

const web = pageAndBrowser(pageDir);

// The menu's block pictures turn their colours all the time, so there the
// picture is compared by palette index alone.
for (const [script, snap, sameColours] of [
  ['controls.txt', 'controls.png', true],
  ['scores.txt', 'scores.png', true],
  ['menu-background.txt', 'menu.png', false],
]) {
  test(`${snap} in the page equals the headless snap`, async () => {
    const text = readScript(script);
    const expected = runHeadless(text).snaps[snap];
    const page = await openPage(web.browser, web.url);
    const actual = (await playInPage(page, text))[snap];
    assert.equal(actual.width, 320);
    assert.equal(actual.height, 200);
    const result = comparePictures(snap, expected, actual, sameColours);
    assert.equal(result.differing, 0, `${result.differing} pixels differ, the first at ${JSON.stringify(result.first)}; both in ${result.out}`);
    assert.deepEqual(page.problems, []);
    await page.context().close();
  });
}

// The browser's own repeats of a held key are not keys: the game has its own
// (after half a second), so a key held for less moves the pointer once.
test('a key held down with the browser repeating it moves the menu once', async () => {
  const text = readScript('menu-one-down.txt');
  const expected = runHeadless(text).snaps['menu-one-down.png'];
  const page = await openPage(web.browser, web.url);
  await pictureShown(page);
  await page.waitForTimeout(1000);
  await page.keyboard.press('Enter');
  await page.waitForTimeout(600);
  for (let i = 0; i < 5; i++) await page.keyboard.down('ArrowDown');  // the four after the first are repeats
  await page.keyboard.up('ArrowDown');
  await page.waitForTimeout(400);
  const result = comparePictures('menu-one-down.png', expected, await canvasPicture(page), false);
  assert.equal(result.differing, 0, `${result.differing} pixels differ; both in ${result.out}`);
  await page.context().close();
});
