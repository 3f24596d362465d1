// Game controllers on SDL: any controller SDL's database knows, opened when
// it is plugged in (before the game or during it) and closed when it goes.
// Its buttons and left stick go into the input as the keyboard's keys do,
// with the same repeat (sdl_gamepad_map.h says which key each one is).
#pragma once

#include <cstdint>

#include "platform/sdl/sdl_keyboard.h"

union SDL_Event;

// Brings up SDL's controller support with the video; the controllers
// already plugged in come as SDL_CONTROLLERDEVICEADDED events like any
// plugged in later.
void StartGamepads();
void StopGamepads();

// A controller event. The window's own action (the full-screen toggle of
// a shoulder button) is handed back, as the keyboard's are.
WindowKey HandleGamepadEvent(const SDL_Event& event, int64_t now);
