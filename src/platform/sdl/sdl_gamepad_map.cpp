#include "platform/sdl/sdl_gamepad_map.h"

namespace {

constexpr BiosKey CursorUp{0, 72};
constexpr BiosKey CursorDown{0, 80};
constexpr BiosKey CursorLeft{0, 75};
constexpr BiosKey CursorRight{0, 77};

struct PadButtonKey {
  SDL_GameControllerButton Button;
  BiosKey Key;
};

// The same codes as the keyboard's keys: the printable ones as their text
// gives them.
// clang-format off
constexpr PadButtonKey ButtonKeys[] = {
    {SDL_CONTROLLER_BUTTON_DPAD_UP, CursorUp},     {SDL_CONTROLLER_BUTTON_DPAD_DOWN, CursorDown},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, CursorLeft}, {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, CursorRight},
    {SDL_CONTROLLER_BUTTON_A, {13, 28}},           {SDL_CONTROLLER_BUTTON_START, {13, 28}},
    {SDL_CONTROLLER_BUTTON_B, {' ', 0}},           {SDL_CONTROLLER_BUTTON_X, {'5', 0}},
    {SDL_CONTROLLER_BUTTON_Y, {'s', 0}},           {SDL_CONTROLLER_BUTTON_BACK, {27, 1}},
};
// clang-format on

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

int Across(StickDirection direction, int x, int y) {
  const bool vertical = direction == StickUp || direction == StickDown;
  const int other = vertical ? x : y;
  return other < 0 ? -other : other;
}

}  // namespace

KeyAction TranslatePadButton(SDL_GameControllerButton button, BiosKey& key) {
  key = BiosKey{0, 0};
  if (button == SDL_CONTROLLER_BUTTON_LEFTSHOULDER || button == SDL_CONTROLLER_BUTTON_RIGHTSHOULDER)
    return KeyFullScreen;
  for (const PadButtonKey& b : ButtonKeys) {
    if (b.Button == button) {
      key = b.Key;
      return KeyCode;
    }
  }
  return KeyNone;
}

StickDirection NextStickDirection(StickDirection held, int x, int y) {
  if (held != StickCentre) {
    const int along = Along(held, x, y), across = Across(held, x, y);
    if (along >= StickReleaseZone && !(across >= StickPressZone && across > along)) return held;
  }
  const int ax = x < 0 ? -x : x, ay = y < 0 ? -y : y;
  if (ax < StickPressZone && ay < StickPressZone) return StickCentre;
  if (ax >= ay) return x > 0 ? StickRight : StickLeft;
  return y > 0 ? StickDown : StickUp;
}

KeyAction TranslatePadButtonWhileTyping(SDL_GameControllerButton button, BiosKey& key) {
  const KeyAction action = TranslatePadButton(button, key);
  return action == KeyCode && key.Ascii != 13 ? KeyNone : action;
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

int StickTypematicId(StickDirection direction) { return PadIdBase + SDL_CONTROLLER_BUTTON_MAX + int(direction); }
