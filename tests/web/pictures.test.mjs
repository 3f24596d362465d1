// The page shows what the headless platform shows at the same moment, pixel
// for pixel, on screens reached by real key presses.
import {test, before, after} from 'node:test';
import assert from 'node:assert/strict';
import {servePage, launch, openPage} from './page.mjs';
import {comparePictures, pageDir, playInPage, readScript, runHeadless} from './script.mjs';

let server, browser;
before(async () => {
  server = await servePage(pageDir);
  browser = await launch();
});
after(async () => {
  await browser.close();
  server.close();
});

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
    const page = await openPage(browser, server.url);
    const actual = (await playInPage(page, text))[snap];
    assert.equal(actual.width, 320);
    assert.equal(actual.height, 200);
    const result = comparePictures(snap, expected, actual, sameColours);
    assert.equal(result.differing, 0, `${result.differing} pixels differ, the first at ${JSON.stringify(result.first)}; both in ${result.out}`);
    assert.deepEqual(page.problems, []);
    await page.context().close();
  });
}
