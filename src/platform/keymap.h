// The keyboard, written once for every port: each key by its place, what
// the PC BIOS gave for it, and what a key going down gives the game, the
// player's bindings applied. Pure: no window and no page needed, so it is
// checked on its own.
//
// A key is known by its place on the keyboard, as a USB keyboard numbers
// it (its HID usage). SDL's scancodes are those very numbers (part of its
// stable interface), so the desktop passes its scancode as the place; the
// page passes its KeyboardEvent.code, which names the same places.
#pragma once

#include <cstdint>
#include <string_view>


struct BiosKey {
  uint8_t Ascii;  // 0 for an extended key
  uint8_t Scan;
};

constexpr int KeyPlaces = 256;  // HID usages of the keyboard page 0..255

// The place of the browser's KeyboardEvent.code ("KeyA", "ArrowLeft"); 0
// for a code it does not know.
int KeyPlaceByWebCode(std::string_view code);
// The name of a place as SDL names it on a US keyboard ("A", "Left",
// "Keypad 4"), "" where it has none; and its web code, "" where none.
const char* KeyNameOfPlace(int place);
const char* KeyWebCodeOfPlace(int place);

// Keys that only modify or lock others: they neither give a code, nor stop
// a repeat, nor can be bound.
bool IsModifierPlace(int place);

enum KeyAction : uint8_t {
  KeyNone,        // gives the game nothing
  KeyCode,        // gives the BiosKey filled in
  KeyText,        // its character, if it has one, is the game's
  KeyFullScreen,  // Alt+Enter
  KeyScreenshot,  // F12
  KeyInterrupt,   // Ctrl+C, Ctrl+Break
};

// A key going down, as the port saw it.
struct KeyDown {
  int Place = 0;           // a place of no row (0, or beyond them all) is an ordinary key
  uint32_t Character = 0;  // what the layout prints on it (Ctrl+C is found by its letter), 0 for none
  bool Shift = false, Ctrl = false, Alt = false, System = false;
  bool KeypadDigits = false;  // the keypad gives its digits, not cursor keys
  // The page: what Ctrl, Alt or the system key make of a key is the
  // browser's and the desktop's (a new tab, the menu bar), so such a key
  // gives the game nothing but the window's own keys.
  bool HostTakesModified = false;
};

// Num Lock as the PC had it: Shift turns it round for the keypad.
bool KeypadGivesDigits(bool numLock, bool shift);

// The key's own meaning: the arrows and the keypad by place, Ctrl+C by
// its letter; KeyText for a key whose character comes as text.
KeyAction TranslateKeyDown(const KeyDown& down, BiosKey& key);

// One character of text. Only printable ASCII reaches the game; the BIOS
// of the day knew nothing else of a modern layout.
bool TranslateTextChar(uint32_t character, BiosKey& key);
