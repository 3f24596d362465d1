// A page frozen as a browser freezes a tab it has put away
// (Page.setWebLifecycleState frozen, then active): the game stands still
// meanwhile, as the desktop's does while its window is put away, and goes
// on where it was.
import {test, before, after} from 'node:test';
import assert from 'node:assert/strict';
import {servePage} from './page.mjs';
import {pageDir, pictureShown} from './script.mjs';
import {launchRaw, openRaw} from './cdp.mjs';
import {assertHeld, holdAcross, startGame} from './hold.mjs';

const web = {};
before(async () => {
  web.server = await servePage(pageDir);
  web.browser = await launchRaw();
});
after(async () => {
  await web.browser.close();
  web.server.close();
});

test('a game frozen for 15 s loses nothing of TIME, LTIME or the piece\'s fall, and falls again at once', async () => {
  const page = await openRaw(web.browser, web.server.url);
  await page.waitFor('document.body.classList.contains("graphics")');
  await startGame(page, page.press);
  const held = await holdAcross(
    page,
    () => page.send('Page.setWebLifecycleState', {state: 'frozen'}),
    async () => {
      await page.send('Page.setWebLifecycleState', {state: 'active'});
      // Headless, the page comes back hidden; the focus brings it back.
      await page.send('Emulation.setFocusEmulationEnabled', {enabled: true});
      await page.waitFor('!document.hidden');
    },
    15,
  );
  assertHeld(held, 15);
});
