// How the keys of a modern keyboard become the PC BIOS key stream. Pure:
// no window needed, so it can be checked on its own.
#pragma once

#include <SDL_keyboard.h>

#include <cstdint>

#include "platform/key_bindings.h"
#include "platform/sdl/sdl_input.h"

enum KeyAction : uint8_t {
  KeyNone,        // gives the game nothing
  KeyCode,        // gives the BiosKey filled in
  KeyText,        // any other key: its character, if it has one, comes as text input
  KeyFullScreen,  // Alt+Enter
  KeyScreenshot,  // F12
  KeyInterrupt,   // Ctrl+C, Ctrl+Break
};

// A key going down. The scancode says where the key is (arrows and the
// keypad are found by place); the keycode says what the layout prints on
// it (Ctrl+C is found by its letter).
KeyAction TranslateKeyDown(SDL_Scancode scancode, SDL_Keycode keycode, uint16_t mod, BiosKey& key);

// What a key going down does as the player's settings bind it, given what
// TranslateKeyDown made of it: None where that stands. It stands for a key
// the settings do not bind, one pressed with Ctrl, Alt or the system's key
// (Ctrl+C, Alt+Enter and the system's shortcuts keep their meaning), one
// that types pressed with Shift (Shift and a letter types its capital as
// ever, so Shift+K is Left whatever K is bound to), and for every key
// while a name is typed.
Action BoundKeyDown(const Bindings& bindings, SDL_Scancode scancode, uint16_t mod, KeyAction translated, bool typing);

// One character of text input. Only printable ASCII reaches the game; the
// BIOS of the day knew nothing else of a modern layout.
bool TranslateTextChar(uint32_t character, BiosKey& key);

// Keys that only modify others: they neither give a code nor stop a repeat.
bool IsModifierKey(SDL_Scancode scancode);
