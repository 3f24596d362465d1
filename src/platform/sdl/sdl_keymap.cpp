#include "platform/sdl/sdl_keymap.h"

namespace {

struct Extended {
  SDL_Scancode Scancode;
  uint8_t Scan;
};

// The grey keys and F1..F10: 0 and then the scan code, whatever Num Lock says.
// clang-format off
constexpr Extended GreyKeys[] = {
    {SDL_SCANCODE_UP, 72},     {SDL_SCANCODE_DOWN, 80},     {SDL_SCANCODE_LEFT, 75},   {SDL_SCANCODE_RIGHT, 77},
    {SDL_SCANCODE_HOME, 71},   {SDL_SCANCODE_END, 79},      {SDL_SCANCODE_PAGEUP, 73}, {SDL_SCANCODE_PAGEDOWN, 81},
    {SDL_SCANCODE_INSERT, 82}, {SDL_SCANCODE_DELETE, 83},   {SDL_SCANCODE_F1, 59},     {SDL_SCANCODE_F2, 60},
    {SDL_SCANCODE_F3, 61},     {SDL_SCANCODE_F4, 62},       {SDL_SCANCODE_F5, 63},     {SDL_SCANCODE_F6, 64},
    {SDL_SCANCODE_F7, 65},     {SDL_SCANCODE_F8, 66},       {SDL_SCANCODE_F9, 67},     {SDL_SCANCODE_F10, 68},
};
// clang-format on

// The keypad as cursor keys, when Num Lock is off. Keypad 5 has no cursor
// meaning and the BIOS gave nothing for it.
// clang-format off
constexpr Extended KeypadKeys[] = {
    {SDL_SCANCODE_KP_8, 72}, {SDL_SCANCODE_KP_2, 80}, {SDL_SCANCODE_KP_4, 75},      {SDL_SCANCODE_KP_6, 77},
    {SDL_SCANCODE_KP_7, 71}, {SDL_SCANCODE_KP_1, 79}, {SDL_SCANCODE_KP_9, 73},      {SDL_SCANCODE_KP_3, 81},
    {SDL_SCANCODE_KP_0, 82}, {SDL_SCANCODE_KP_PERIOD, 83}, {SDL_SCANCODE_KP_5, 0},
};
// clang-format on

}  // namespace

bool IsModifierKey(SDL_Scancode scancode) {
  switch (scancode) {
    case SDL_SCANCODE_LSHIFT:
    case SDL_SCANCODE_RSHIFT:
    case SDL_SCANCODE_LCTRL:
    case SDL_SCANCODE_RCTRL:
    case SDL_SCANCODE_LALT:
    case SDL_SCANCODE_RALT:
    case SDL_SCANCODE_LGUI:
    case SDL_SCANCODE_RGUI:
    case SDL_SCANCODE_MODE:
    case SDL_SCANCODE_CAPSLOCK:
    case SDL_SCANCODE_NUMLOCKCLEAR:
    case SDL_SCANCODE_SCROLLLOCK: return true;
    default: return false;
  }
}

KeyAction TranslateKeyDown(SDL_Scancode scancode, SDL_Keycode keycode, uint16_t mod, BiosKey& key) {
  key = BiosKey{0, 0};
  bool ctrl = (mod & KMOD_CTRL) != 0;
  bool alt = (mod & KMOD_ALT) != 0;
  bool enter = scancode == SDL_SCANCODE_RETURN || scancode == SDL_SCANCODE_KP_ENTER;

  if (ctrl && (keycode == SDLK_c || scancode == SDL_SCANCODE_PAUSE)) return KeyInterrupt;
  if (alt && enter) return KeyFullScreen;
  if (scancode == SDL_SCANCODE_F12) return KeyScreenshot;
  if (IsModifierKey(scancode)) return KeyNone;

  if (enter)
    key = BiosKey{13, 28};
  else if (scancode == SDL_SCANCODE_ESCAPE)
    key = BiosKey{27, 1};
  else if (scancode == SDL_SCANCODE_BACKSPACE)
    key = BiosKey{8, 14};
  else if (scancode == SDL_SCANCODE_TAB)
    key = BiosKey{9, 15};
  if (key.Ascii != 0) return KeyCode;

  for (const Extended& e : GreyKeys) {
    if (e.Scancode == scancode) {
      key.Scan = e.Scan;
      return KeyCode;
    }
  }
  // Shift turns Num Lock round for the keypad, as on the PC: then the
  // digit comes as text.
  bool digits = ((mod & KMOD_NUM) != 0) != ((mod & KMOD_SHIFT) != 0);
  for (const Extended& e : KeypadKeys) {
    if (e.Scancode == scancode) {
      if (digits) return KeyText;
      key.Scan = e.Scan;
      return e.Scan != 0 ? KeyCode : KeyNone;
    }
  }
  // Ctrl and a letter give no text input, so they give nothing at all.
  if (ctrl) return KeyNone;
  return KeyText;
}

bool TranslateTextChar(uint32_t character, BiosKey& key) {
  if (character < 32 || character > 126) return false;
  key = BiosKey{uint8_t(character), 0};
  return true;
}

Action BoundKeyDown(const Bindings& bindings, SDL_Scancode scancode, uint16_t mod, KeyAction translated, bool typing) {
  if (typing || (mod & (KMOD_CTRL | KMOD_ALT | KMOD_GUI)) != 0) return Action::None;
  if (translated != KeyText && translated != KeyCode && translated != KeyNone) return Action::None;
  if (translated == KeyText && (mod & KMOD_SHIFT) != 0) return Action::None;
  return BoundKey(bindings, int(scancode));
}
