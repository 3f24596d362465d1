// Pause when inactive on the real machine: while the window is minimised
// or has lost the keyboard focus, the game is held still (HoldGame of the
// shared waits: its waits and paced passes do not end, its clocks lose
// nothing) and the music pauses. A window that never had the focus (an X
// server without a window manager gives it none) is never held. The game
// itself knows nothing of this.
#pragma once

#include <cstdint>

union SDL_Event;

// On unless the command line says --no-pause-when-inactive.
void SetPauseWhenInactive(bool on);
// A window event: the focus or the minimised state may have changed.
// steady is the platform's clock (ClockMicros) at the event.
void HandleInactiveEvent(const SDL_Event& event, int64_t steady);
