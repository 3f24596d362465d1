// The page's clock: steady microseconds, a sleep to a moment that a key
// can end, and the time of day. A leaf: it knows nothing of the picture,
// the keys or the sound, which the pump above it (web_pump.cpp) looks after
// between its sleeps.
#pragma once

#include <cstdint>

// Microseconds of the page's steady clock, rounded up (BackendMicros).
int64_t MicrosNow();
// Gives the page back to the browser until MicrosNow() reaches until, or a
// key ends it (WakeFromSleep); true when a key did. precise: the end comes
// on time, the last moments watched; otherwise it may be up to a
// millisecond early.
bool SleepUntilOrWoken(int64_t until, bool precise);
// Ends the sleep under way now, as a key does (from the page's handlers).
void WakeFromSleep();
