// The page as an installed app: its manifest and icons, a start with no
// network after a first visit (the service worker's files), a new build
// taking over at the next start and never mixed with the old one, and the
// screen kept awake while a game runs.
import {test} from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import {buildFiles, copyOfPage, kept, keptWhole, makeBuild, served, started} from './builds.mjs';
import {pageAndBrowser, openPage, servePage} from './page.mjs';
import {decodePng, pageDir, pictureShown} from './script.mjs';
import {hiddenStandIn, readGame, startGame} from './hold.mjs';

const web = pageAndBrowser(pageDir);

test('the manifest names the game, its icons of 192 and 512 and its colours, full screen first', async () => {
  const page = await openPage(web.browser, web.url);
  await pictureShown(page);
  const cdp = await page.context().newCDPSession(page);
  const manifest = await cdp.send('Page.getAppManifest');
  assert.deepEqual(manifest.errors, []);
  const data = JSON.parse(manifest.data);
  assert.equal(data.name, 'blockwell');
  assert.equal(data.display, 'fullscreen');
  assert.deepEqual(data.display_override, ['fullscreen', 'standalone']);
  assert.equal(data.background_color, '#000000');
  for (const size of [192, 512]) {
    const icon = data.icons.find((i) => i.sizes === `${size}x${size}`);
    assert.ok(icon, `an icon of ${size}`);
    const png = decodePng(fs.readFileSync(path.join(pageDir, icon.src)));
    assert.deepEqual([png.width, png.height], [size, size]);
  }
  assert.deepEqual(page.problems, []);
  await page.context().close();
});

test('after a first visit the page starts and a game plays with no network', async (t) => {
  const server = await servePage(pageDir);
  // A failed test's server would keep the tests' process from ending.
  t.after(server.close);
  const context = await web.browser.newContext();
  const page = await openPage(web.browser, server.url, context);
  await pictureShown(page);
  const {files} = await kept(page);
  assert.deepEqual(files, buildFiles);
  server.close();
  await page.reload();
  await pictureShown(page);
  assert.ok(await page.evaluate(() => navigator.serviceWorker.controller !== null));
  await startGame(page, (key) => page.keyboard.press(key));
  const a = await page.evaluate(readGame);
  await page.waitForTimeout(1000);
  const b = await page.evaluate(readGame);
  assert.ok(a.row >= 0 && b.row > a.row, `the piece falls: ${a.row}, then ${b.row}`);
  assert.ok(await page.evaluate(() => Module.blockwellSound.kind === 'AudioWorklet'), 'the music\'s worklet came from the worker too');
  assert.deepEqual(page.problems, []);
  await context.close();
});

// A new build, here the page's script and style changed on the server and
// the worker written again as the build writes it: the next start still
// runs the old build whole (the new one is fetched meanwhile), and goes on
// being served it; the start after runs the new one whole, and the old
// files are gone.
test('a new build replaces the old one at the next start, never a mix of the two', {timeout: 120000}, async (t) => {
  const folder = copyOfPage(t);
  const server = await servePage(folder);
  t.after(server.close);
  const context = await web.browser.newContext();
  const page = await openPage(web.browser, server.url, context);
  await pictureShown(page);
  const old = await kept(page);

  const cache = makeBuild(folder, 2);
  await page.reload();
  await pictureShown(page);
  assert.deepEqual(await started(page), [1, 1], 'the next start runs the old build');
  // The new build fetched and kept, for the next start.
  await keptWhole(page, cache);
  assert.deepEqual(await served(page), [1, 1], 'the tab is still served the build it started with');
  await page.reload();
  await pictureShown(page);
  assert.deepEqual(await started(page), [2, 2], 'the start after runs the new build, whole');
  assert.deepEqual(await served(page), [2, 2]);
  const now = await kept(page);
  assert.notEqual(now.cache, old.cache);
  assert.equal(now.cache, cache);
  assert.deepEqual(now.files, buildFiles);
  assert.deepEqual(page.problems, []);
  await context.close();
  server.close();
});

// A stand-in for the Screen Wake Lock that tells when the screen is held.
test('the screen is kept awake while a game runs, and let go in the menu and while the page is hidden', async () => {
  const context = await web.browser.newContext();
  await context.addInitScript(hiddenStandIn);
  await context.addInitScript(() => {
    window.awake = 0;
    Object.defineProperty(navigator, 'wakeLock', {value: {
      request: async () => {
        window.awake++;
        const sentinel = new EventTarget();
        let released = false;
        sentinel.release = async () => {
          if (released) return;
          released = true;
          window.awake--;
          sentinel.dispatchEvent(new Event('release'));
        };
        return sentinel;
      },
    }});
  });
  const page = await openPage(web.browser, web.url, context);
  await pictureShown(page);
  const awake = () => page.evaluate(() => window.awake);
  await page.waitForTimeout(1000);
  await page.keyboard.press('Enter');
  await page.waitForTimeout(1500);
  assert.equal(await awake(), 0, 'the menu lets the screen sleep');
  await page.keyboard.press('Enter');
  await page.waitForTimeout(5500);
  assert.equal(await awake(), 1, 'a game keeps it awake');
  await page.evaluate(() => window.setHidden(true));
  await page.waitForTimeout(300);
  assert.equal(await awake(), 0, 'hidden, the page lets it go');
  await page.evaluate(() => window.setHidden(false));
  await page.waitForTimeout(500);
  assert.equal(await awake(), 1, 'back, the game holds it again');
  // Paused: no passes run, and after a while the screen may sleep.
  await page.keyboard.press('Escape');
  await page.waitForTimeout(2600);
  assert.equal(await awake(), 0, 'a paused game lets it go');
  await page.keyboard.press('Escape');
  await page.waitForTimeout(500);
  assert.equal(await awake(), 1);
  assert.deepEqual(page.problems, []);
  await context.close();
});
