// A game whose window is minimised for 15 s and restored, in Chromium with
// a window (on the X server and window manager tests/web/run.sh starts,
// BLOCKWELL_WEB_DISPLAY): the game stands still meanwhile, as the desktop's
// does, and goes on where it was.
import {test, before, after} from 'node:test';
import {servePage} from './page.mjs';
import {pageDir} from './script.mjs';
import {launchRaw, openRaw} from './cdp.mjs';
import {assertHeld, holdAcross, startGame} from './hold.mjs';

const display = process.env.BLOCKWELL_WEB_DISPLAY;
const web = {};
before(async () => {
  if (!display) return;
  web.server = await servePage(pageDir);
  web.browser = await launchRaw({display});
});
after(async () => {
  if (!display) return;
  await web.browser.close();
  web.server.close();
});

test('a game minimised for 15 s loses nothing of TIME, LTIME or the piece\'s fall, and falls again at once',
  {skip: !display && !process.env.CI && 'no X display for a browser with a window (tests/web/run.sh starts one)'},
  async () => {
    const page = await openRaw(web.browser, web.server.url);
    await page.waitFor('document.body.classList.contains("graphics")');
    await startGame(page, page.press);
    const windowState = (state) => page.send('Browser.setWindowBounds', {windowId: page.windowId, bounds: {windowState: state}});
    const held = await holdAcross(
      page,
      async () => {
        await windowState('minimized');
        await page.waitFor('document.hidden');
      },
      async () => {
        await windowState('normal');
        await page.waitFor('!document.hidden');
      },
      15,
    );
    assertHeld(held, 15);
  });
