// Game controllers in the page, through the Gamepad API's standard mapping:
// its buttons are mapped to SDL's, and each then gives what the desktop's
// gives, the player's pad.* settings included (gamepad_map.h): d-pad and
// left stick the cursor keys, A and Start Enter, B Space, X 5, Y S, Back
// Esc, a held one repeating as a held key does, and only Enter while a name
// is typed. Full screen (the shoulders' own) is not taken here: it needs a
// press the browser counts as the player's, which a controller's is not. The browser
// tells of a controller but not of its presses, so the page looks at the
// controllers once a frame of the display, and only while one is there: a
// page without one has no wake-ups of its own for them.
#include <emscripten.h>

#include "platform/gamepad_map.h"
#include "platform/input.h"
#include "platform/wait_loop.h"
#include "platform/web/web_clock.h"
#include "platform/web/web_gamepad.h"
#include "platform/web/web_picture.h"

// The page's side (page/library-gamepad.js).
extern "C" void WatchGamepads(int buttons);

namespace {

// The standard mapping's buttons, by their index there, as SDL's (-1: the
// triggers, which SDL has as axes).
// clang-format off
constexpr int8_t StandardButtons[] = {
    0, 1, 2, 3,      // A, B, X, Y
    9, 10, -1, -1,   // the shoulders, the triggers
    4, 6,            // Back, Start
    7, 8,            // the sticks pressed in
    11, 12, 13, 14,  // the d-pad
    5,               // the middle button
};
// clang-format on
constexpr int ButtonCount = int(sizeof StandardButtons);

// The browser numbers controllers from 0; PadsApart are told apart.
StickDirection Stick[PadsApart] = {};

// The browser's axes run -1 .. 1, handed over as -1000 .. 1000: SDL's are
// 32 times that, near enough its whole range.
constexpr int AxisScale = 32;

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void blockwell_pad_button(int pad, int index, int down) {
  if (pad < 0 || pad >= PadsApart || index < 0 || index >= ButtonCount || StandardButtons[index] < 0) return;
  const int button = StandardButtons[index];
  if (!down) {
    InputKeyUp(PadButtonTypematicId(pad, button));
    return;
  }
  // As a desktop's, a controller is not heard while the game is put away.
  if (GameHeld()) return;
  BiosKey key;
  switch (TranslatePadButton(InputBindings(), button, InputTyping(), key)) {
    case KeyCode: InputPress(PadButtonTypematicId(pad, button), key, MicrosNow()); break;
    case KeyScreenshot:
      InputLetGo();
      OfferScreenshot();
      break;
    default: return;
  }
  WakeFromSleep();
}

// Returns 1 when the stick took a direction.
extern "C" EMSCRIPTEN_KEEPALIVE int blockwell_pad_stick(int pad, int x, int y) {
  if (pad < 0 || pad >= PadsApart) return 0;
  const StickDirection was = Stick[pad];
  const StickDirection now = NextStickDirection(was, x * AxisScale, y * AxisScale);
  if (now == was) return 0;
  Stick[pad] = now;
  if (was != StickCentre) InputKeyUp(StickTypematicId(pad, was));
  if (now == StickCentre || GameHeld()) return 0;
  // While a name is typed the stick types nothing.
  BiosKey key;
  if (!InputTyping() && TranslateStick(now, key) == KeyCode) {
    InputPress(StickTypematicId(pad, now), key, MicrosNow());
    WakeFromSleep();
  }
  return 1;
}

void StartGamepads() { WatchGamepads(ButtonCount); }
