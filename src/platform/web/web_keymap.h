// How the keys of a browser's keyboard events become the PC BIOS key
// stream. Pure: no page needed, so it can be checked on its own.
#pragma once

#include <cstdint>

struct BiosKey {
  uint8_t Ascii;  // 0 for an extended key
  uint8_t Scan;
};

enum KeyAction : uint8_t {
  KeyNone,        // gives the game nothing; the page keeps the key
  KeyCode,        // gives the BiosKey filled in
  KeyFullScreen,  // Alt+Enter
  KeyScreenshot,  // F12
  KeyInterrupt,   // Ctrl+C, Ctrl+Break
};

struct KeyModifiers {
  bool Shift, Ctrl, Alt, Meta;
};

// A key going down. code says where the key is (KeyboardEvent.code: the
// arrows and the keypad are found by place); key says what it gives now
// (KeyboardEvent.key: the character of the layout, and for the keypad what
// Num Lock makes of it).
KeyAction TranslateKeyDown(const char* code, const char* key, KeyModifiers mods, BiosKey& out);

// Keys that only modify others: they neither give a code nor stop a repeat.
bool IsModifierKey(const char* code);
