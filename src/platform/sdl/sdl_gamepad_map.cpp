/*
 * Turns buttons and stick positions into BIOS keys and window actions, keeping no state of its
 * own. A button goes through the bindings to an action and then to a code; the stick goes through
 * NextStickDirection, to which the caller hands back the last direction, and then TranslateStick.
 */
#include "platform/sdl/sdl_gamepad_map.h"

namespace {

constexpr BiosKey CursorUp{0, 72};
constexpr BiosKey CursorDown{0, 80};
constexpr BiosKey CursorLeft{0, 75};
constexpr BiosKey CursorRight{0, 77};

// No buttons bound: each gives its own action, as key_bindings.h lists them
// (the same codes as the keyboard's keys).
const Bindings OwnButtons;

constexpr int PadIdBase = InputOtherDeviceIds;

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

// The push on the other axis, without its sign. It is done in int, as 16 bits could not hold the
// opposite of -32768.
int Across(StickDirection direction, int x, int y) {
  const bool vertical = direction == StickUp || direction == StickDown;
  const int other = vertical ? x : y;
  return other < 0 ? -other : other;
}

}  // namespace

KeyAction TranslateBoundPadButton(const Bindings& bindings, SDL_GameControllerButton button, bool typing,
                                  BiosKey& key) {
  key = BiosKey{0, 0};
  const Action action = PadButtonAction(bindings, int(button));
  if (ActionCode(action, key.Ascii, key.Scan)) {
    // Enter still passes, so a controller can finish the name; any other code is wiped, leaving no
    // key behind with KeyNone.
    if (!typing || action == Action::Enter) return KeyCode;
    key = BiosKey{0, 0};
    return KeyNone;
  }
  if (action == Action::FullScreen) return KeyFullScreen;
  if (action == Action::Screenshot) return KeyScreenshot;
  return KeyNone;
}

KeyAction TranslatePadButton(SDL_GameControllerButton button, BiosKey& key) {
  return TranslateBoundPadButton(OwnButtons, button, false, key);
}

StickDirection NextStickDirection(StickDirection held, int x, int y) {
  if (held != StickCentre) {
    const int along = Along(held, x, y), across = Across(held, x, y);
    // With right held, x = 9000 and y = 0 keep it, though 9000 would not be enough to start it.
    // With y = 17000 the other axis is past the press zone and further out, so the choice below
    // gives down.
    if (along >= StickReleaseZone && !(across >= StickPressZone && across > along)) return held;
  }
  const int ax = x < 0 ? -x : x, ay = y < 0 ? -y : y;
  if (ax < StickPressZone && ay < StickPressZone) return StickCentre;
  // Equal pushes go to the horizontal axis.
  if (ax >= ay) return x > 0 ? StickRight : StickLeft;
  return y > 0 ? StickDown : StickUp;
}

KeyAction TranslatePadButtonWhileTyping(SDL_GameControllerButton button, BiosKey& key) {
  return TranslateBoundPadButton(OwnButtons, button, true, key);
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

int PadButtonTypematicId(SDL_GameControllerButton button) { return PadIdBase + int(button); }

// Numbered after the last button, so no direction shares an id with a button.
int StickTypematicId(StickDirection direction) { return PadIdBase + SDL_CONTROLLER_BUTTON_MAX + int(direction); }
