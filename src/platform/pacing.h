// The pace of the game loop: each pass takes 55 us on average, however fast
// the machine, so 1000 passes make one 55 ms timer tick. Pure but for
// IdlePassesOneByOne: the clock is passed in and the caller does the
// sleeping.
#pragma once

#include <cstdint>

// Past this the deadline is given up and taken from the clock again (after
// a long wait, or a machine that cannot keep up).
constexpr int64_t PaceResyncMicros = 100000;

// The passes run ahead of the deadline by this much before one sleep takes
// up the whole lead: few wake-ups a second, and a tick still lasts 55 ms.
// No more than a VGA frame: the picture is shown once a frame, so a burst
// of passes moves what is seen by a frame at most, and the game keeps its pace.
constexpr int64_t PaceLeadMicros = 14000;

// The last of a wait for idle passes (PaceIdlePasses) that goes by at once,
// ahead of the clock as a sleep's lead under it does: the platforms' waits
// (SDL's, the browser's timers) count whole milliseconds, and sleeping the
// rest out would be a wake-up of its own before most timer ticks.
constexpr int64_t PaceIdleRunOffMicros = 1000;

// The clock is read on one pass in PaceClockEvery: a pass is a microsecond
// or two of work, less than reading the clock twice. The passes between
// move the deadline on all the same, so the pace is kept; only the moment a
// sleep starts may come those few passes later, and the lead stays within
// a VGA frame (PaceLeadMicros + 3 passes < 1/70 s).
constexpr int PaceClockEvery = 4;

// One pass at time now: moves the deadline on by one pass and returns how
// long to sleep (0 to go on at once). Sleeps come only once the deadline is
// PaceLeadMicros or more ahead, and are that long.
int64_t PaceStep(int64_t now);
// One pass that may go without the clock: true when it did (the deadline is
// moved on), false when this pass must read it and take PaceStep.
bool PaceSkipClock();
void PaceReset();

// Passes that only look for a key, taken together in one wait
// (PaceIdlePasses): where the pace stands at now, the moment the current
// pass ends, started or taken from the clock again as PaceStep would.
int64_t PaceIdleFrom(int64_t now);
// How many of the most idle passes after that moment are over by now
// (0..most); the deadline moves on by them, as if each had been paced.
int PaceIdleOver(int64_t now, int most);
// PaceIdlePasses done one pass at a time, each exactly as the game loop
// runs it (KeyWaiting, then PaceGamePass): where no wait can stand for them.
int IdlePassesOneByOne(int most);
