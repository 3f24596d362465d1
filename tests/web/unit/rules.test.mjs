// The pure rules of the page's --js-library files, by tables of cases: each
// a function of its inputs alone, as the program calls it.
import assert from 'node:assert/strict';
import test from 'node:test';

import {loadLibraries, loadPageScript} from './library.mjs';

const {helpers: page} = loadLibraries();
// Results made in the libraries' own context, compared as plain values.
const plain = (value) => JSON.parse(JSON.stringify(value));

test("a sleep's next step: timers, then a turn and the clock watched when precise", () => {
  for (const [left, precise, next] of [
    [20, false, 20], [1.01, false, 1.01], [1, false, 'done'], [0.2, false, 'done'], [-3, false, 'done'],
    [20, true, 19.5], [1.5, true, 1], [1.49, true, 'turn'], [0, true, 'turn'], [-1, true, 'turn'],
  ]) {
    assert.equal(page.blockwellSleepStep(left, precise), next, `${left} ms left, precise ${precise}`);
  }
});

test('the picture is drawn the least whole number of times as large that covers the canvas', () => {
  for (const [width, height, ratio, k] of [
    [320, 200, 1, 1], [0, 0, 1, 1], [100, 60, 1, 1], [640, 400, 1, 2], [640.0000001, 400, 1, 2],
    [641, 400, 1, 3], [320, 200, 2, 2], [960, 400, 1, 3], [320, 601, 1, 4], [400, 300, 1.5, 3], [1280, 800, 0.75, 3],
  ]) {
    assert.equal(page.blockwellPictureScale(width, height, ratio, 320, 200), k, `${width} x ${height} at ${ratio}`);
  }
});

test("the name field's change: Backspaces for what the game had, then the new characters", () => {
  const code = (text) => Array.from(text, (c) => c.codePointAt(0));
  for (const [sent, now, erase, add] of [
    ['', 'abc', 0, 'abc'], ['abc', 'abd', 1, 'd'], ['abc', '', 3, ''], ['ab', 'ab', 0, ''], ['ab', 'xab', 2, 'xab'],
    ['h', 'he', 0, 'e'], ['hello', 'help', 2, 'p'],
    // What never reached the game is not taken back.
    ['a\u{1f600}', 'a', 0, ''], ['a\u00e9b', 'a', 1, ''], ['', '\u{1f600}', 0, '\u{1f600}'],
  ]) {
    assert.deepEqual(plain(page.blockwellTypedChange(sent, now)), {erase, add: code(add)}, `${sent} -> ${now}`);
  }
});

test("a key of the name field's own leaves the page's buttons shown", () => {
  const field = {};
  for (const [event, own] of [
    [{target: field, keyCode: 65, key: 'a'}, true], [{target: {}, keyCode: 229, key: 'a'}, true],
    [{target: {}, keyCode: 0, key: 'Unidentified'}, true], [{target: {}, keyCode: 37, key: 'ArrowLeft'}, false],
  ]) {
    assert.equal(page.blockwellIsFieldKey(event, field), own, JSON.stringify({...event, target: event.target === field}));
  }
});

test('the moment in kept names is the local time as YYYYMMDD-HHMMSS', () => {
  assert.equal(page.blockwellStamp(new Date(2027, 0, 4, 9, 5, 3)), '20270104-090503');
  assert.equal(page.blockwellStamp(new Date(1999, 11, 31, 23, 59, 59)), '19991231-235959');
});

test('only the names the game gives replays are kept', () => {
  for (const [name, fits] of [
    ['a.bwreplay', true], ['20270104-090503-1200.bwreplay', true], ['x' + 'y'.repeat(80) + '.bwreplay', true],
    ['x' + 'y'.repeat(81) + '.bwreplay', false], ['.bwreplay', false], ['-a.bwreplay', false], ['../a.bwreplay', false],
    ['a/b.bwreplay', false], ['a.bwreplay.txt', false], ['a b.bwreplay', false], ['a.BWREPLAY', false], ['a\n.bwreplay', false],
  ]) {
    assert.equal(page.blockwellReplayNameFits(name), fits, JSON.stringify(name));
  }
});

// A replay's bytes as far as the name goes: 28 bytes of head, the footer's
// size at 24, the footer last.
const replayBytes = (footer, size) => {
  const text = new TextEncoder().encode(footer);
  const bytes = new Uint8Array(28 + text.length);
  new DataView(bytes.buffer).setUint32(24, size === undefined ? text.length : size, true);
  bytes.set(text, 28);
  return bytes;
};

test("a left game's replay is named by its footer's date and score, else by the moment", () => {
  const now = new Date(2027, 0, 4, 21, 0, 7);
  const good = 'format: 1\ndate: 2026-12-31 23:59:58\nscore: 4200\n';
  for (const [what, bytes, name] of [
    ['a whole footer', replayBytes(good), '20261231-235958-4200'],
    ['a footer inside a larger file', (() => {
      const inner = replayBytes(good);
      const bytes = new Uint8Array(inner.length + 100);
      bytes.set(inner.subarray(0, 28));
      bytes.set(inner.subarray(28), 128);
      return bytes;
    })(), '20261231-235958-4200'],
    ['too few bytes for a head', new Uint8Array(27), '20270104-210007-0'],
    ['a footer larger than the file', replayBytes(good, 1000), '20270104-210007-0'],
    ['a footer larger than any', (() => {
      const bytes = replayBytes('x'.repeat(5000) + '\n' + good);
      return bytes;
    })(), '20270104-210007-0'],
    ['no score', replayBytes('date: 2026-12-31 23:59:58\n'), '20270104-210007-0'],
    ['a score of eleven digits', replayBytes('date: 2026-12-31 23:59:58\nscore: 12345678901\n'), '20270104-210007-0'],
    ['a date of another shape', replayBytes('date: 2026-12-31T23:59:58\nscore: 1\n'), '20270104-210007-0'],
    ['a name in the date', replayBytes('date: 2026-12-31 23:59:58/../x\nscore: 1\n'), '20270104-210007-0'],
  ]) {
    assert.equal(page.blockwellReplayName(bytes, now), name, what);
  }
});

test("a picked file's name is a name in one folder, cut whole at 80 characters", () => {
  const smile = '\u{1f600}';
  for (const [given, name] of [
    ['game.bwreplay', 'game.bwreplay'], ['a/b', 'a_b'], ['a\\b', 'a_b'], ['a\u0001b\u001f', 'a_b_'], ['.', '_.'],
    ['..', '_..'], ['endless.mod', '_endless.mod'], ['', 'replay'], [undefined, 'replay'], [null, 'replay'],
    ['\ud800x', '_x'], ['x\udfff', 'x_'], [smile.repeat(90), smile.repeat(80)], ['\u00e9'.repeat(100), '\u00e9'.repeat(80)],
    ['../../etc', '.._.._etc'],
  ]) {
    assert.equal(page.blockwellPickedName(given), name, JSON.stringify(given));
  }
});

test("the address's ask: the game, replays watched or proved, the tick to pause at", () => {
  for (const [search, mode, fromUrl, id, lines] of [
    ['', '', false, '-', ['', '0', '0']],
    ['?watch=abc', 'watch', false, 'abc', ['watch', '0', '0']],
    ['?watch', 'watch', false, '-', ['watch', '0', '0']],
    ['?verify=x-1&json', 'verify', false, 'x-1', ['verify', '0', '1']],
    ['?watch-url=/r.bwreplay', 'watch', true, '-', ['watch', '0', '0']],
    ['?watch=a&watch-url=/b', 'watch', false, 'a', ['watch', '0', '0']],
    ['?verify=a&watch-url=/b', 'verify', false, 'a', ['verify', '0', '0']],
    ['?watch=a&pause-at=123', 'watch', false, 'a', ['watch', '123', '0']],
    ['?watch=a&pause-at=999999999', 'watch', false, 'a', ['watch', '999999999', '0']],
    ['?watch=a&pause-at=1234567890', 'watch', false, 'a', ['watch', '0', '0']],
    ['?watch=a&pause-at=-5', 'watch', false, 'a', ['watch', '0', '0']],
    ['?watch=a&pause-at=12a', 'watch', false, 'a', ['watch', '0', '0']],
    ['?pause-at=7&json', '', false, '-', ['', '7', '1']],
  ]) {
    const asked = plain(page.blockwellAsked(search));
    assert.deepEqual({mode: asked.mode, fromUrl: asked.fromUrl, id: asked.id, lines: asked.lines}, {mode, fromUrl, id, lines}, search);
  }
  assert.equal(page.blockwellAsked('?watch-url=%2Fr%3Fa%3D1').url, '/r?a=1');
});

test('the sound device the address asks for: 0, 1 or 255, else the default', () => {
  for (const [search, device] of [
    ['', -1], ['?pause=no', -1], ['?device=0', 0], ['?device=1', 1], ['?device=255', 255], ['?device=2', -2],
    ['?device=', -2], ['?device=01', -2], ['?device=%201', -2], ['?device=1.0', -2], ['?device=255&device=0', 255],
  ]) {
    assert.equal(page.blockwellDeviceAsked(search), device, search);
  }
});

test("a stick's axis: the browser's -1 .. 1 as a whole -1000 .. 1000", () => {
  for (const [value, axis] of [
    [0, 0], [1, 1000], [-1, -1000], [2, 1000], [-5, -1000], [0.5004, 500], [0.0005, 1], [-0.25, -250],
    [undefined, 0], [NaN, 0],
  ]) {
    assert.equal(page.blockwellPadAxis(value), axis, String(value));
  }
});

test("the settings panel's list keeps key and pad lines, comments and blanks, and no other setting", () => {
  const panel = loadPageScript('blockwell-settings.js');
  for (const [line, kept] of [
    ['key.left = A', true], ['  pad.turn = leftshoulder', true], ['key.drop=Keypad 2', true], ['', true], ['   ', true],
    ['# music_volume = 10', true], ['  # a note', true], ['no setting here', true], ['music_volume = 10', false],
    ['picture = pixels', false], ['pause_when_inactive=no', false], ['keys.left = A', false], ['= A', false],
    ['sound = on', false], ['pad = a', false],
  ]) {
    assert.equal(panel.blockwellListKeeps(line), kept, JSON.stringify(line));
  }
});
