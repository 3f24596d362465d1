// The waits of every platform with a picture, written once over its
// backend (backend.h): WaitMilliseconds, KeyWaiting, GetKey, PaceGamePass
// and PaceIdlePasses of platform.h. It decides when to sleep and for how
// long, when to take the events, when to show the picture (presents.h), when
// a key ends a wait, and how the game's passes are counted. The headless
// platform keeps its own, in virtual time.
//
// The game's time is the backend's steady clock less the time the game was
// held (its window put away, its page hidden), at the pace the game is
// played back (a replay watched faster). Only the waits and the pace follow
// it; the presents and the keyboard's repeat follow the steady clock.
#pragma once

#include <cstdint>

// The platform holds the game still, or lets it go on: while held no wait
// or pass ends, the game's time stands still (so its clocks lose nothing),
// the platform's events are still taken and the picture redrawn when asked.
// steady: BackendMicros() at the moment it happened.
void HoldGame(bool hold, int64_t steady);
bool GameHeld();
// The time held so far, to the steady moment; the time of day the game reads
// leaves it out.
int64_t HeldMicros(int64_t steady);

// The game's time at a steady moment, and the first steady moment at which
// it reaches game (INT64_MAX while the game is held).
int64_t GameMicrosAt(int64_t steady);
int64_t SteadyMicrosAt(int64_t game);

// The steady moment the game loop last paced its passes (PaceIdlePasses),
// INT64_MIN before it ever did: a platform may keep the screen awake while
// they come, as they do only while a game runs.
int64_t LastPacedPassAt();

// How fast the game's time runs against the steady clock: 1 as played, 2, 4
// or 8 for a replay watched faster, 0 for as fast as it goes (every sleep
// skipped; the picture is still shown once a frame of the steady clock).
void SetTimeScale(double scale);
double TimeScale();
