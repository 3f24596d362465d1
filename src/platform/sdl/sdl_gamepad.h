// Game controllers on SDL: any controller SDL's database knows, opened when
// it is plugged in (before the game or during it) and closed when it goes.
// Its buttons and left stick go into the input as the keyboard's keys do,
// with the same repeat (gamepad_map.h says which key each one is).
#pragma once

#include <cstdint>

#include "platform/sdl/sdl_keyboard.h"

union SDL_Event;

// Brings up SDL's controller support with the video; the controllers
// already plugged in come as SDL_CONTROLLERDEVICEADDED events like any
// plugged in later.
void StartGamepads();
void StopGamepads();

// SDL is told not to look at the controllers in each of its pumps: with one
// plugged in it would then wait for events by waking every millisecond, as
// a controller's buttons cannot wake its wait. The pump looks at them
// itself (their buttons, sticks and hot-plugging become events) after each
// pump and each wait, and while one is open no wait sleeps longer than a
// few milliseconds at a time. While none is open, it looks for one plugged
// in only every quarter of a second.
void UpdateGamepads();
bool GamepadsOpen();

// A controller event. The window's own action (the full-screen toggle of
// a shoulder button) is handed back, as the keyboard's are.
WindowKey HandleGamepadEvent(const SDL_Event& event, int64_t now);
