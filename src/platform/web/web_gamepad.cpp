// Game controllers in the page, through the Gamepad API's standard mapping:
// each button gives the key the desktop's gives (d-pad and left stick the
// cursor keys, A and Start Enter, B Space, X 5, Y S, Back Esc), a held one
// repeating as a held key does, and only A and Start while a name is typed.
// A shoulder button gives nothing here: full screen needs a press the
// browser counts as the player's, which a controller's is not. The browser
// tells of a controller but not of its presses, so the page looks at the
// controllers once a frame of the display, and only while one is there: a
// page without one has no wake-ups of its own for them.
#include <emscripten.h>

#include "platform/wait_loop.h"
#include "platform/web/web_machine.h"

namespace {

constexpr BiosKey CursorUp{0, 72};
constexpr BiosKey CursorDown{0, 80};
constexpr BiosKey CursorLeft{0, 75};
constexpr BiosKey CursorRight{0, 77};
constexpr BiosKey NoKey{0, 0};

// The standard mapping's buttons, by their index there.
// clang-format off
constexpr BiosKey ButtonKeys[] = {
    {13, 28},  {' ', 0}, {'5', 0}, {'s', 0},  // A, B, X, Y
    NoKey,     NoKey,    NoKey,    NoKey,     // the shoulders and triggers
    {27, 1},   {13, 28},                      // Back, Start
    NoKey,     NoKey,                         // the sticks pressed in
    CursorUp,  CursorDown, CursorLeft, CursorRight,  // the d-pad
};
// clang-format on
constexpr int ButtonCount = int(sizeof ButtonKeys / sizeof ButtonKeys[0]);

// The left stick as the cursor keys. A direction is taken once its axis is
// pushed past half way and let go only when it falls back within a
// quarter, so a stick resting near an edge does not flicker; of two axes
// pushed, the one pushed further wins. Axes run -1000 .. 1000, y downwards.
enum Direction : uint8_t { Centre, Up, Down, Left, Right };
constexpr int PressZone = 500;
constexpr int ReleaseZone = 250;
constexpr BiosKey DirectionKeys[] = {NoKey, CursorUp, CursorDown, CursorLeft, CursorRight};

// The browser numbers controllers from 0; four at most are told apart.
constexpr int MostPads = 4;
Direction Stick[MostPads] = {};

// Held buttons' ids for the typematic, apart from the keyboard's and the
// page's own buttons'.
constexpr int PadIds = ButtonIds + 64;
int ButtonId(int pad, int button) { return PadIds + pad * 64 + button; }
int StickId(int pad, Direction d) { return PadIds + pad * 64 + 32 + int(d); }

int Along(Direction d, int x, int y) {
  switch (d) {
    case Up: return -y;
    case Down: return y;
    case Left: return -x;
    case Right: return x;
    case Centre: break;
  }
  return 0;
}

Direction NextDirection(Direction held, int x, int y) {
  const int ax = x < 0 ? -x : x, ay = y < 0 ? -y : y;
  if (held != Centre) {
    const int along = Along(held, x, y);
    const int across = held == Up || held == Down ? ax : ay;
    if (along >= ReleaseZone && !(across >= PressZone && across > along)) return held;
  }
  if (ax < PressZone && ay < PressZone) return Centre;
  if (ax >= ay) return x > 0 ? Right : Left;
  return y > 0 ? Down : Up;
}

// Looks at every controller once a frame while one is there, and tells the
// program of each button and stick that changed. A controller unplugged
// lets go of whatever it held.
// clang-format off
EM_JS(void, WatchGamepads, (int buttons), {
  const seen = new Map();
  let looking = false;
  const tell = (pad, state, index, down) => {
    if (state.buttons[index] === down) return;
    state.buttons[index] = down;
    if (down && Module.blockwellTouch) Module.blockwellTouch.keys();
    if (!Module.blockwellEnded) _blockwell_pad_button(pad, index, down ? 1 : 0);
  };
  const tellStick = (pad, state, x, y) => {
    if (state.x === x && state.y === y) return;
    state.x = x;
    state.y = y;
    if (Module.blockwellEnded) return;
    if (_blockwell_pad_stick(pad, x, y) && Module.blockwellTouch) Module.blockwellTouch.keys();
  };
  const letGo = (index) => {
    const state = seen.get(index);
    if (!state) return;
    for (let b = 0; b < buttons; b++) tell(index, state, b, false);
    tellStick(index, state, 0, 0);
    seen.delete(index);
  };
  const look = () => {
    const pads = navigator.getGamepads ? Array.from(navigator.getGamepads()) : [];
    const present = new Set();
    for (const pad of pads) {
      if (!pad || !pad.connected || pad.mapping !== 'standard') continue;
      present.add(pad.index);
      let state = seen.get(pad.index);
      if (!state) seen.set(pad.index, state = {buttons: [], x: 0, y: 0});
      for (let b = 0; b < buttons && b < pad.buttons.length; b++) tell(pad.index, state, b, pad.buttons[b].pressed);
      const axis = (i) => Math.round(Math.max(-1, Math.min(1, pad.axes[i] || 0)) * 1000);
      tellStick(pad.index, state, axis(0), axis(1));
    }
    for (const index of Array.from(seen.keys())) if (!present.has(index)) letGo(index);
    looking = present.size > 0;
    if (looking) requestAnimationFrame(look);
  };
  const start = () => {
    if (!looking) {
      looking = true;
      requestAnimationFrame(look);
    }
  };
  window.addEventListener('gamepadconnected', start);
  window.addEventListener('gamepaddisconnected', (event) => letGo(event.gamepad.index));
  // One plugged in before the page opened (browsers tell of it at its
  // first press, some at once).
  if (navigator.getGamepads && Array.from(navigator.getGamepads()).some((pad) => pad && pad.connected)) start();
});
// clang-format on

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void blockwell_pad_button(int pad, int button, int down) {
  if (pad < 0 || pad >= MostPads || button < 0 || button >= ButtonCount) return;
  const BiosKey key = ButtonKeys[button];
  if (key.Ascii == 0 && key.Scan == 0) return;
  if (!down)
    ReleaseButton(ButtonId(pad, button));
  else if (!GameHeld())  // as a desktop's, a controller is not heard while the game is put away
    PressButton(ButtonId(pad, button), key, MicrosNow());
}

// Returns 1 when the stick took a direction.
extern "C" EMSCRIPTEN_KEEPALIVE int blockwell_pad_stick(int pad, int x, int y) {
  if (pad < 0 || pad >= MostPads) return 0;
  const Direction was = Stick[pad];
  const Direction now = NextDirection(was, x, y);
  if (now == was) return 0;
  Stick[pad] = now;
  if (was != Centre) ReleaseButton(StickId(pad, was));
  if (now == Centre || GameHeld()) return 0;
  PressButton(StickId(pad, now), DirectionKeys[now], MicrosNow());
  return 1;
}

void StartGamepads() { WatchGamepads(ButtonCount); }
