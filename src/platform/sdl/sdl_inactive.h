// Pause when inactive on the real machine: while the window is minimised
// or has lost the keyboard focus, the game is held still. Its clock
// (ClockMicros, and the time of day it reads) leaves the time out, so its
// waits and paced passes do not end and its clocks lose nothing; the music
// pauses. The pump holds the game's passes meanwhile (sdl_pump.cpp). A
// window that never had the focus (an X server without a window manager
// gives it none) is never held. The game itself knows nothing of this.
#pragma once

#include <cstdint>

union SDL_Event;

// On unless the command line says --no-pause-when-inactive.
void SetPauseWhenInactive(bool on);
// A window event: the focus or the minimised state may have changed.
// steady is the steady clock, unheld (SteadyMicros).
void HandleInactiveEvent(const SDL_Event& event, int64_t steady);
bool GameHeld();
// The game's time at the steady clock's moment: the held spans left out.
int64_t HeldGameTime(int64_t steady);
// The held time in all, in microseconds, to now.
int64_t HeldMicros(int64_t steady);
