#include "platform/web/web_keymap.h"

#include <cstring>

namespace {

struct Extended {
  const char* Code;
  uint8_t Scan;
};

// The grey keys and F1..F10: 0 and then the scan code.
// clang-format off
constexpr Extended GreyKeys[] = {
    {"ArrowUp", 72},  {"ArrowDown", 80}, {"ArrowLeft", 75}, {"ArrowRight", 77},
    {"Home", 71},     {"End", 79},       {"PageUp", 73},    {"PageDown", 81},
    {"Insert", 82},   {"Delete", 83},    {"F1", 59},        {"F2", 60},
    {"F3", 61},       {"F4", 62},        {"F5", 63},        {"F6", 64},
    {"F7", 65},       {"F8", 66},        {"F9", 67},        {"F10", 68},
};
// The keypad as cursor keys, when Num Lock is off. Keypad 5 has no cursor
// meaning and the BIOS gave nothing for it.
constexpr Extended KeypadKeys[] = {
    {"Numpad8", 72}, {"Numpad2", 80}, {"Numpad4", 75},       {"Numpad6", 77},
    {"Numpad7", 71}, {"Numpad1", 79}, {"Numpad9", 73},       {"Numpad3", 81},
    {"Numpad0", 82}, {"NumpadDecimal", 83}, {"Numpad5", 0},
};
// clang-format on

constexpr const char* ModifierKeys[] = {
    "ShiftLeft", "ShiftRight", "ControlLeft", "ControlRight", "AltLeft", "AltRight",   "MetaLeft",
    "MetaRight", "OSLeft",     "OSRight",     "CapsLock",     "NumLock", "ScrollLock", "Fn",
};

bool Is(const char* a, const char* b) { return std::strcmp(a, b) == 0; }

// The one printable ASCII character a key gives, or 0.
uint8_t PrintableChar(const char* key) {
  if (key[0] == 0 || key[1] != 0) return 0;  // "Dead", "Unidentified", beyond ASCII
  auto c = uint8_t(key[0]);
  return c >= 32 && c <= 126 ? c : 0;
}

}  // namespace

bool IsModifierKey(const char* code) {
  for (const char* m : ModifierKeys)
    if (Is(code, m)) return true;
  return false;
}

KeyAction TranslateKeyDown(const char* code, const char* key, KeyModifiers mods, BiosKey& out) {
  out = BiosKey{0, 0};
  bool enter = Is(code, "Enter") || Is(code, "NumpadEnter");

  if (mods.Ctrl && (Is(key, "c") || Is(key, "C") || Is(code, "Pause"))) return KeyInterrupt;
  if (mods.Alt && enter) return KeyFullScreen;
  if (Is(code, "F12")) return KeyScreenshot;
  if (IsModifierKey(code)) return KeyNone;
  // What Ctrl, Alt or the system key make of a key is the browser's and the
  // desktop's (new tab, the menu bar, ...); the BIOS of the day gave the game
  // nothing it uses for them.
  if (mods.Ctrl || mods.Alt || mods.Meta) return KeyNone;

  if (enter)
    out = BiosKey{13, 28};
  else if (Is(code, "Escape"))
    out = BiosKey{27, 1};
  else if (Is(code, "Backspace"))
    out = BiosKey{8, 14};
  else if (Is(code, "Tab"))
    out = BiosKey{9, 15};
  if (out.Ascii != 0) return KeyCode;

  for (const Extended& e : GreyKeys) {
    if (Is(code, e.Code)) {
      out.Scan = e.Scan;
      return KeyCode;
    }
  }
  // On the keypad the browser has already applied Num Lock (and Shift
  // turning it round): a digit comes as its character, else a cursor key.
  for (const Extended& e : KeypadKeys) {
    if (Is(code, e.Code)) {
      if (uint8_t c = PrintableChar(key)) {
        out.Ascii = c;
        return KeyCode;
      }
      out.Scan = e.Scan;
      return e.Scan != 0 ? KeyCode : KeyNone;
    }
  }
  // Every other key by the character the layout gives; only printable ASCII
  // reaches the game, the BIOS knew nothing else of a modern layout.
  if (uint8_t c = PrintableChar(key)) {
    out.Ascii = c;
    return KeyCode;
  }
  return KeyNone;
}
