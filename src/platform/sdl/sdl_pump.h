// The one place the platform waits: every wait, poll and paced pass of the
// game comes here (WaitMilliseconds, KeyWaiting, GetKey, PaceGamePass in
// platform.h), takes the window's events, shows the picture when it is due,
// and sleeps in SDL's own wait for events. While the window is put away
// (sdl_inactive.h), the waits and the passes are held here.
#pragma once

#include <cstdint>

// Takes the orderly way out when Ctrl+C, a signal or the window's close
// has asked for it (RequestInterrupt, platform/interrupts.h). Cheap:
// called at every poll.
void CheckInterrupt();

// Takes every pending event, and the keyboard's repeats that are due.
void PumpEvents(int64_t now);
