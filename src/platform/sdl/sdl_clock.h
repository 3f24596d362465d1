// The platform's clock: steady microseconds, sleeps to a moment, and the
// time of day. A leaf: it knows nothing of the window or the keys.
#pragma once

#include <cstdint>

// Microseconds of the steady clock, rounded up, so that a deadline taken
// from it is never early: the platform's clock (BackendMicros), which the
// shared waits make the game's time of (held, played faster).
int64_t ClockMicros();

// Sleeps until ClockMicros() reaches until; never returns early, and the
// system wakes us a fraction of a millisecond late at most. Nothing is spun.
void ClockSleepUntil(int64_t until);

// The same steady clock without rounding: the moments written
// to the trace, comparable with other processes' clocks (CLOCK_MONOTONIC
// on Linux).
int64_t SteadyMicros();
