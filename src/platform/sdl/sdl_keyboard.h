// The keyboard's SDL events into the BIOS key stream (sdl_input.h).
#pragma once

#include <cstdint>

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
