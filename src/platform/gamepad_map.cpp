/*
 * Turns controller input into BIOS keys or window actions, keeping no state of its own. A button
 * goes through the player's bindings; a stick goes first through NextStickDirection, whose result
 * the caller hands back as held next time, then through TranslateStick. The typematic ids keep
 * held inputs apart.
 */
#include "platform/gamepad_map.h"

#include "platform/input.h"
#include "platform/key_bindings.h"

namespace {

constexpr BiosKey CursorUp{0, 72};
constexpr BiosKey CursorDown{0, 80};
constexpr BiosKey CursorLeft{0, 75};
constexpr BiosKey CursorRight{0, 77};

// Each controller's ids: its buttons, then its stick's directions.
constexpr int IdsEach = 64;
// Buttons take offsets 0 to 31 and directions start at 32; the assertion below keeps the two from
// overlapping.
constexpr int StickIds = 32;
static_assert(PadButtons <= StickIds);

// How far the stick is pushed along a direction (negative: the other way).
int Along(StickDirection direction, int x, int y) {
  switch (direction) {
    case StickUp: return -y;
    case StickDown: return y;
    case StickLeft: return -x;
    case StickRight: return x;
    case StickCentre: break;
  }
  return 0;
}

int Across(StickDirection direction, int x, int y) {
  const bool vertical = direction == StickUp || direction == StickDown;
  const int other = vertical ? x : y;
  return other < 0 ? -other : other;
}

// Clamped, so pad 7 shares the ids of pad 3 and a negative pad those of pad 0.
int Pad(int pad) { return pad < 0 ? 0 : pad >= PadsApart ? PadsApart - 1 : pad; }

}  // namespace

KeyAction TranslatePadButton(const Bindings& bindings, int button, bool typing, BiosKey& key) {
  key = BiosKey{0, 0};
  const Action action = PadButtonAction(bindings, button);
  if (ActionCode(action, key.Ascii, key.Scan)) {
    if (!typing || action == Action::Enter) return KeyCode;
    // Cleared again, so that KeyNone never comes with a leftover code.
    key = BiosKey{0, 0};
    return KeyNone;
  }
  if (action == Action::FullScreen) return KeyFullScreen;
  if (action == Action::Screenshot) return KeyScreenshot;
  return KeyNone;
}

StickDirection NextStickDirection(StickDirection held, int x, int y) {
  if (held != StickCentre) {
    const int along = Along(held, x, y), across = Across(held, x, y);
    // Held right at x 15000, a y of 16000 takes over; at y 14000 right stays.
    if (along >= StickReleaseZone && !(across >= StickPressZone && across > along)) return held;
  }
  const int ax = x < 0 ? -x : x, ay = y < 0 ? -y : y;
  if (ax < StickPressZone && ay < StickPressZone) return StickCentre;
  // An exact diagonal goes to the horizontal axis.
  if (ax >= ay) return x > 0 ? StickRight : StickLeft;
  return y > 0 ? StickDown : StickUp;
}

KeyAction TranslateStick(StickDirection direction, BiosKey& key) {
  switch (direction) {
    case StickUp: key = CursorUp; return KeyCode;
    case StickDown: key = CursorDown; return KeyCode;
    case StickLeft: key = CursorLeft; return KeyCode;
    case StickRight: key = CursorRight; return KeyCode;
    case StickCentre: break;
  }
  key = BiosKey{0, 0};
  return KeyNone;
}

int PadButtonTypematicId(int pad, int button) { return InputOtherDeviceIds + Pad(pad) * IdsEach + button; }

// Pad 1 pushed up gives InputOtherDeviceIds + 64 + 32 + 1.
int StickTypematicId(int pad, StickDirection direction) {
  return InputOtherDeviceIds + Pad(pad) * IdsEach + StickIds + int(direction);
}
