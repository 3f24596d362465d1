// The keyboard's SDL events into the BIOS key stream, through the press
// path every port shares (input.h).
#pragma once

#include <cstdint>

#include "platform/keymap.h"

union SDL_Event;

// What a key asks of the window itself rather than of the game.
enum class WindowKey : uint8_t {
  None,
  FullScreen,  // Alt+Enter
  Screenshot,  // F12
};

// A key down, key up or text input event. Ctrl+C and Ctrl+Break ask for
// the way out (RequestInterrupt); the window's own keys are handed back.
WindowKey HandleKeyboardEvent(const SDL_Event& event, int64_t now);

// A key going down as SDL tells of it, for the keymap: its scancode is its
// place, and its keycode, for a printable key, the character the layout
// prints on it.
KeyDown KeyDownOfSdl(int scancode, int32_t keycode, uint16_t mod);
