// The answers a machine gives the game, before they reach it: its keys, its
// clock, its reseed and the passes of its game loop. Each platform gives
// them here as Machine*, and game_inputs.cpp hands them on as the calls of
// keyboard.h, timer.h and random.h, logging them for a replay (input_log.h),
// or, while a replay is played back, giving the recorded ones instead. That
// one file is the game's whole border with the outside world.
#pragma once

#include <cstdint>

#include "platform/timer.h"

// ---- Written by each port ----

ClockReading MachineReadClock();
void MachineSeedRandomFromClock();
// These two only the replays use. The playback needs no picture
// (PlayWithoutPicture).
void MachineWithoutPicture();
// Where a replay being watched stands, for a machine that shows it (the
// page's timeline): its timer tick, its last one, and whether it is paused;
// tick -1 once none plays. Given whenever one of them changes.
void MachinePlaybackShown(long tick, long lastTick, bool paused);

// ---- Written once, in wait_loop.cpp, for a port with the shared waits ----
// (a port without them, the headless one, writes these itself)

bool MachineKeyWaiting();
uint8_t MachineGetKey();
void MachinePaceGamePass();
int MachinePaceIdlePasses(int most);
// These two only the replays use. How fast the game's time runs
// (wait_loop.h's SetTimeScale); where time is virtual, nothing.
void MachineSetTimeScale(double scale);
// A seek plays the game again up to a moment (SeekPlaybackTo): while on,
// nothing is shown and the game's waits take no time; once off, the whole
// picture and palette are shown anew at the next present and the pace is
// taken from the clock again.
void MachineSeeking(bool on);

// ---- Written once, in game_inputs.cpp ----

// Back to no log and no playback (the headless platform's fresh machine).
void ResetGameInputs();

// The machine held the game (its window put away) for so long, now let go:
// a mark in the log, for a watcher.
void LogHeld(int64_t heldMicros);
