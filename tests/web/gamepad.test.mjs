// A controller in the page, through a stand-in for navigator.getGamepads
// (a pad of the standard mapping whose buttons the test presses), plugged in
// while the page is open: a whole game played with it; while the name is
// typed only Start gives a key, so a controller alone stores a blank name,
// as on the desktop; on a phone the page's own buttons give way to it; the
// player's pad.* settings bind its buttons.
import {test} from 'node:test';
import assert from 'node:assert/strict';
import {pageAndBrowser, openPage, tableWithName} from './page.mjs';
import {assertSameGame, canvasPicture, comparePictures, gameStartHundredths, headlessSeed, pageDir, parseScript,
  pictureShown, playInPage, readScript, runHeadless} from './script.mjs';

const web = pageAndBrowser(pageDir);

// The standard mapping's buttons the script's keys are on.
const A = 0, B = 1, X = 2, Y = 3, LeftShoulder = 4, Back = 8, Start = 9, PadUp = 12, PadDown = 13, PadLeft = 14, PadRight = 15;
const buttonOf = {Enter: A, Up: PadUp, Down: PadDown, Left: PadLeft, Right: PadRight};

async function padPage(options, seed, settings) {
  const context = await web.browser.newContext(options);
  await context.addInitScript(([seed, settings]) => {
    if (seed !== null) window.blockwellTestSeed = seed;
    if (settings !== null) localStorage.setItem('blockwell.ini', settings);
    const pad = {index: 0, id: 'blockwell test pad', connected: true, mapping: 'standard', timestamp: 0,
      axes: [0, 0, 0, 0], buttons: Array.from({length: 17}, () => ({pressed: false, touched: false, value: 0}))};
    let plugged = false;
    Object.defineProperty(navigator, 'getGamepads', {value: () => [plugged ? pad : null, null, null, null]});
    window.testPad = {
      plug: () => {
        plugged = true;
        const event = new Event('gamepadconnected');
        event.gamepad = pad;
        window.dispatchEvent(event);
      },
      button: (i, down) => (pad.buttons[i] = {pressed: down, touched: down, value: down ? 1 : 0}),
      stick: (x, y) => (pad.axes = [x, y, 0, 0]),
    };
  }, [seed ?? null, settings ?? null]);
  const page = await openPage(web.browser, web.url, context);
  await pictureShown(page);
  await page.evaluate(() => window.testPad.plug());
  return page;
}

// A press the page sees: held over a frame of the display, and let go as long.
async function press(page, button) {
  await page.evaluate((b) => window.testPad.button(b, true), button);
  await page.waitForTimeout(30);
  await page.evaluate((b) => window.testPad.button(b, false), button);
  await page.waitForTimeout(30);
}

test('a whole game played with a controller is kept as the headless game is, its name blank', async () => {
  const game = readScript('pad-game.txt');
  const headless = runHeadless(game);
  assert.equal(headless.table.subarray(1, 8).toString('latin1'), ']]]]]]]');
  const page = await padPage({viewport: {width: 960, height: 760}}, headlessSeed(parseScript(game).seed, gameStartHundredths));
  let named = false;
  await playInPage(page, game, {
    press: async (key) => {
      // At the name entry, everything that would type a letter first (the
      // d-pad and the stick are the cursor keys, whose codes are letters; Y
      // is S), then Start.
      if (key === 'Enter' && (await page.evaluate(() => document.body.classList.contains('typing'))) && !named) {
        named = true;
        for (const b of [PadDown, PadUp, PadLeft, PadRight, Y, B, X]) await press(page, b);
        await page.evaluate(() => window.testPad.stick(0, 1));
        await page.waitForTimeout(600);
        await page.evaluate(() => window.testPad.stick(0, 0));
        await page.waitForTimeout(30);
        return press(page, Start);
      }
      await press(page, buttonOf[key]);
    },
  });
  assert.ok(named, 'the name entry was seen');
  // Each press takes 60 ms here and none in the headless game's time.
  const presses = parseScript(game).steps.filter((s) => s.op === 'key').length;
  assertSameGame(await tableWithName(page, ']]]]]]]'), headless.table, (presses * 60) / 1000);
  assert.deepEqual(page.problems, []);
  await page.context().close();
});

// The menu's pointer held down by the stick for 0.7 s: it steps once, then
// again every 50 ms after half a second. The menu has seven entries, and
// the pointer goes round: it ends neither where it was nor one down.
test('on a phone the page\'s buttons give way to a controller, and a stick held repeats as a held key does', async () => {
  const page = await padPage({viewport: {width: 390, height: 844}, hasTouch: true, isMobile: true, deviceScaleFactor: 3});
  const steps = ['seed 1', 'wait 1000', 'key Enter', 'wait 600'];
  for (let n = 0; n < 7; n++) steps.push(`snap down-${n}.png`, 'key Down', 'wait 100');
  const expected = runHeadless(steps.join('\n')).snaps;
  const left = page.getByRole('button', {name: 'Left', exact: true});
  await left.waitFor({state: 'visible'});
  await page.waitForTimeout(1000);
  await press(page, Start);
  await left.waitFor({state: 'hidden'});
  await page.waitForTimeout(600);
  await page.evaluate(() => window.testPad.stick(0.2, 0.9));
  await page.waitForTimeout(700);
  // Let go within the quarter turn: the stick springs back near the middle.
  await page.evaluate(() => window.testPad.stick(0, 0.2));
  await page.waitForTimeout(200);
  const shown = await canvasPicture(page);
  const at = Object.keys(expected).filter((name) => comparePictures(name, expected[name], shown, false).differing === 0);
  assert.equal(at.length, 1, `the pointer at ${at.join(', ') || 'none of the entries'}`);
  assert.ok(!['down-0.png', 'down-1.png'].includes(at[0]), `the pointer at ${at[0]}`);
  assert.deepEqual(page.problems, []);
  await page.context().close();
});

// The foot of the well, where the first piece lands: apart from the
// clocks beside it, which the page's presses (60 ms each) put later.
function wellFoot(picture, isSnap) {
  const x0 = 92, y0 = 120, w = 118, h = 76;
  const data = new Uint8Array(w * h * (isSnap ? 1 : 4));
  for (let y = 0; y < h; y++) {
    const row = isSnap ? ((y0 + y) * picture.width + x0) : ((y0 + y) * 320 + x0) * 4;
    data.set(picture.data.subarray(row, row + w * (isSnap ? 1 : 4)), y * w * (isSnap ? 1 : 4));
  }
  return isSnap ? {width: w, height: h, data, palette: picture.palette} : {...picture, data};
}

// A shoulder gives nothing of its own in the page (full screen needs the
// player's own press); bound to turn, it turns the first piece as Up does,
// which then lands as it was turned.
test('pad.turn = leftshoulder: the left shoulder turns the piece', async () => {
  const start = ['seed 3081724696', 'wait 1000', 'key Enter', 'wait 600', 'key Enter', 'wait 5000'];
  const turned = runHeadless([...start, 'key Up', 'key Down', 'wait 200', 'snap dropped.png', 'limit 9000'].join('\n'));
  const unturned = runHeadless([...start, 'key Down', 'wait 200', 'snap dropped.png', 'limit 9000'].join('\n'));
  // The turn shows in the piece dropped.
  assert.notDeepEqual(wellFoot(turned.snaps['dropped.png'], true).data, wellFoot(unturned.snaps['dropped.png'], true).data);
  for (const [settings, expected] of [['pad.turn = leftshoulder\n', turned], ['', unturned]]) {
    const page = await padPage({viewport: {width: 960, height: 760}},
      headlessSeed(3081724696, gameStartHundredths), settings);
    const buttons = {Enter: A, Down: PadDown};
    const snaps = await playInPage(page, [...start, 'key Up', 'key Down', 'wait 200', 'snap dropped.png'].join('\n'), {
      press: (key) => press(page, key === 'Up' ? LeftShoulder : buttons[key]),
    });
    const result = comparePictures(`pad-turn-${settings ? 'bound' : 'own'}.png`,
      wellFoot(expected.snaps['dropped.png'], true), wellFoot(snaps['dropped.png'], false), false);
    assert.equal(result.differing, 0, `${settings || 'no settings'}: ${result.differing} pixels differ; both in ${result.out}`);
    assert.deepEqual(page.problems, []);
    await page.context().close();
  }
});
