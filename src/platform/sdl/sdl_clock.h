// The platform's clock: steady microseconds, sleeps to a moment, and the
// time of day. A leaf: it knows nothing of the window or the keys.
#pragma once

#include <cstdint>

// Microseconds of the steady clock, rounded up, so that a deadline taken
// from it is never early. Everything the game's time is made of (waits,
// paced passes, the keyboard's repeat) reads this one function, and the
// time the game was held with its window put away (sdl_inactive.h) is taken
// out here: while held, it stands still.
int64_t ClockMicros();

// Sleeps until ClockMicros() reaches until; never returns early, and the
// system wakes us a fraction of a millisecond late at most. Nothing is spun.
void ClockSleepUntil(int64_t until);

// The same steady clock without rounding or holding: the moments written
// to the trace, comparable with other processes' clocks (CLOCK_MONOTONIC
// on Linux).
int64_t SteadyMicros();
