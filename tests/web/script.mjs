// One script, two platforms: the headless runner's own script format (seed,
// wait, key, type, snap, limit) played by blockwell-script with virtual time,
// and the same steps played in the page with real key presses. A snap is
// the headless platform's PNG on one side and the page's canvas on the other.
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import assert from 'node:assert/strict';
import {decode, encode} from 'fast-png';

export const root = path.resolve(path.dirname(new URL(import.meta.url).pathname), '../..');
export const buildDir = process.env.BUILD_DIR || path.join(root, 'build');
export const pageDir = process.env.BLOCKWELL_WEB_PAGE || path.join(root, 'build-web');

export function readScript(name) {
  return fs.readFileSync(path.join(root, 'tests/web/scripts', name), 'utf8');
}

export function parseScript(text) {
  const steps = [];
  let seed = 1;
  for (const raw of text.split('\n')) {
    const line = raw.replace(/#.*/, '').trim();
    if (!line) continue;
    const [op, ...rest] = line.split(/\s+/);
    const arg = rest.join(' ');
    if (op === 'seed') seed = Number(arg);
    else if (op === 'wait' || op === 'key' || op === 'type' || op === 'snap') steps.push({op, arg});
  }
  return {seed, steps};
}

// The seed the headless platform takes from the script's seed and its clock
// (12:00:00 at virtual time 0, in hundredths), for the page's test hook.
export function headlessSeed(seed, hundredths) {
  const clock = 12n * 3600n * 100n + BigInt(hundredths);
  return Number(((BigInt(seed) * 2654435761n) & 0xffffffffn) ^ clock);
}

// An indexed PNG gives its indices and palette, any other its RGBA.
export function decodePng(bytes) {
  const png = decode(bytes);
  return {width: png.width, height: png.height, data: png.data, palette: png.palette, channels: png.channels};
}

// Runs the script on the headless platform in a folder of its own, with the
// blank table (or the one given) and the music. Returns the snaps, decoded,
// and the table as the run left it.
export function runHeadless(text, table) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'blockwell-headless-'));
  try {
    fs.copyFileSync(path.join(buildDir, 'endless.mod'), path.join(dir, 'endless.mod'));
    if (table) fs.writeFileSync(path.join(dir, 'his.dat'), table);
    else fs.copyFileSync(path.join(buildDir, 'his.dat'), path.join(dir, 'his.dat'));
    fs.writeFileSync(path.join(dir, 'run.txt'), text);
    execFileSync(path.join(buildDir, 'blockwell-script'), ['run.txt'], {cwd: dir, stdio: 'pipe'});
    const snaps = {};
    for (const {op, arg} of parseScript(text).steps) {
      if (op === 'snap') snaps[arg] = decodePng(fs.readFileSync(path.join(dir, arg)));
    }
    return {snaps, table: fs.readFileSync(path.join(dir, 'his.dat'))};
  } finally {
    fs.rmSync(dir, {recursive: true, force: true});
  }
}

const pageKeys = {
  Enter: 'Enter', Esc: 'Escape', Space: ' ', Backspace: 'Backspace', Tab: 'Tab',
  Up: 'ArrowUp', Down: 'ArrowDown', Left: 'ArrowLeft', Right: 'ArrowRight',
  Home: 'Home', End: 'End', PgUp: 'PageUp', PgDn: 'PageDown', Ins: 'Insert', Del: 'Delete',
};

export function pageKey(name) {
  return pageKeys[name] || name;
}

// What the canvas shows, as 320 x 200 RGBA, and the colours of the palette
// it was drawn with, read together. The canvas holds the picture a whole
// number of times larger: each game pixel is read at the middle of its
// square there.
export async function canvasPicture(page) {
  const [rgba, colours] = await page.evaluate(() => {
    const canvas = document.getElementById('screen');
    const k = canvas.width / 320;
    const shown = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    let bytes = '';
    for (let y = 0; y < 200; y++) {
      for (let x = 0; x < 320; x++) {
        const at = ((y * k + (k >> 1)) * canvas.width + x * k + (k >> 1)) * 4;
        bytes += String.fromCharCode(shown[at], shown[at + 1], shown[at + 2], shown[at + 3]);
      }
    }
    return [btoa(bytes), Array.from(HEAPU8.subarray(Module._blockwell_test_colours(), Module._blockwell_test_colours() + 1024))];
  });
  return {width: 320, height: 200, channels: 4, data: Buffer.from(rgba, 'base64'), colours};
}

// Waits until the page shows its picture: the program is past its start.
export async function pictureShown(page) {
  await page.waitForFunction(() => document.body.classList.contains('graphics'), null, {timeout: 10000});
}

// Plays the steps with real key presses and real waits from the moment the
// picture opens; returns the canvas at each snap. Another way in (the
// page's buttons, a controller) gives its own press(key name) and
// type(letters).
export async function playInPage(page, text, {press, type} = {}) {
  await pictureShown(page);
  const snaps = {};
  for (const {op, arg} of parseScript(text).steps) {
    if (op === 'wait') await page.waitForTimeout(Number(arg));
    else if (op === 'key') await (press ? press(arg) : page.keyboard.press(pageKey(arg)));
    else if (op === 'type') await (type ? type(arg) : (async () => { for (const c of arg) await page.keyboard.press(c); })());
    else if (op === 'snap') snaps[arg] = await canvasPicture(page);
  }
  return snaps;
}

// The pixels where the canvas does not show the colour that the page's
// palette gives the headless snap's index there: the same picture, even
// while its colours turn. With sameColours the page's colours must also be
// the snap's own. Where they differ, the two pictures go to the folder
// BLOCKWELL_WEB_KEEP_DIFFS names, for a look; without it nothing is written
// (the tests that look for the one picture of several that matches make
// many that differ, and a test leaves nothing behind).
export function comparePictures(name, snap, canvas, sameColours) {
  let differing = 0;
  let first = null;
  for (let i = 0; i < snap.width * snap.height; i++) {
    const index = snap.data[i];
    const wanted = sameColours ? [...snap.palette[index], 255] : canvas.colours.slice(index * 4, index * 4 + 4);
    for (let c = 0; c < 4; c++) {
      if (canvas.data[i * 4 + c] !== wanted[c]) {
        differing++;
        if (!first) first = {x: i % snap.width, y: Math.floor(i / snap.width), index};
        break;
      }
    }
  }
  if (!differing) return {differing};
  const keep = process.env.BLOCKWELL_WEB_KEEP_DIFFS;
  if (!keep) return {differing, first, out: '(neither kept: BLOCKWELL_WEB_KEEP_DIFFS=FOLDER keeps both)'};
  fs.mkdirSync(keep, {recursive: true});
  const out = fs.mkdtempSync(path.join(keep, 'blockwell-web-diff-'));
  const rgba = new Uint8Array(snap.width * snap.height * 4);
  for (let i = 0; i < snap.width * snap.height; i++) rgba.set([...snap.palette[snap.data[i]], 255], i * 4);
  fs.writeFileSync(path.join(out, `headless-${name}`), encode({width: snap.width, height: snap.height, data: rgba, channels: 4}));
  fs.writeFileSync(path.join(out, `page-${name}`), encode({width: canvas.width, height: canvas.height, data: canvas.data, channels: 4}));
  return {differing, first, out};
}

// A record is 17 bytes: the name (a length and 7 characters, ']' for none),
// the score, the game's time in minutes and seconds, the lines and the level.
const timeOffset = 12;

export function record(name, score, minutes = 0, seconds = 0, lines = 0, level = 0) {
  const r = Buffer.alloc(17);
  r[0] = 7;
  r.write(name.padEnd(7, ']'), 1, 'latin1');
  r.writeInt32LE(score, 8);
  r[timeOffset] = minutes;
  r[timeOffset + 1] = seconds;
  r.writeInt16LE(lines, 14);
  r[16] = level;
  return r;
}

// A table the page stored is the one the headless platform wrote for the
// same game, to the byte, save the time the game took: real time in the
// page, within two seconds of the headless one, and up to `slower` more
// where the page's presses take time of their own.
export function assertSameGame(stored, expected, slower = 0) {
  assert.ok(stored, 'a table is stored');
  assert.equal(stored.length, 170);
  const timeOf = (t) => t[timeOffset] * 60 + t[timeOffset + 1];
  const late = timeOf(stored) - timeOf(expected);
  assert.ok(late >= -2 && late <= 2 + slower, `game time ${timeOf(stored)} s, headless ${timeOf(expected)} s`);
  const same = (t) => Buffer.concat([t.subarray(0, timeOffset), t.subarray(timeOffset + 2)]);
  assert.deepEqual(same(stored), same(expected));
}

// The game seeds its generator when a game starts: on the headless clock
// that is 1.61 s in (the title, the menu and its way out). The page is given
// that seed (headlessSeed), and so deals the same pieces.
export const gameStartHundredths = 161;
