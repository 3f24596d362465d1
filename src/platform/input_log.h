// Written once, in game_inputs.cpp. Only the replays use it: the log of
// what came into a game, which a replay keeps, and its playback.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/timer.h"

// What came into one game from outside, as the game took it: its keys after
// the key buffer (so the typematic and a full buffer are in them already),
// its clock readings, and the spans it was held (its window put away), each
// at the pass of the game loop it came in. Passes count from the game's
// start (StartInputLog): one for each PaceGamePass, and each idle pass that
// PaceIdlePasses let go by.
enum InputKind : uint8_t { InputKey = 1, InputClock = 2, InputHeld = 3 };
struct InputEvent {
  uint32_t Pass = 0;
  uint8_t Kind = 0;
  uint8_t Code = 0;      // InputKey: the code GetKey gave
  ClockReading Clock{};  // InputClock: what ReadClock gave, logged when it changed
  uint32_t HeldMs = 0;   // InputHeld: how long the game was held, to this pass
  bool operator==(const InputEvent&) const = default;
};

// From now on every answer the game is given is logged, and the passes are
// counted from 0. The log holds as many events as the largest replay file;
// past that it stops, and InputLogFull says so.
void StartInputLog();
void StopInputLog();
const InputEvent* InputLogEvents(size_t& count);
bool InputLogFull();
// The passes since the game's start, recorded or played back.
uint32_t GamePasses();

// Playback: the game's keys and clock come from the events instead of the
// machine, the game's reseed gives seed, and at endPass the recording ends.
// Meanwhile the machine's own keys steer the playback: Right faster (2, 4,
// 8 times, as fast as it goes), Left slower, Space pause and go on, "." one
// tick on while paused, Esc leave; and they seek (PlaybackEnd::Seek): ","
// one tick back while paused, PgUp and PgDn ten seconds back and on, Home
// the start, End the last tick. When the recording ends before the game
// does (it was left unfinished, or the game went another way), or the
// player leaves, the platform stops the game where it stands (PlaybackStop).
void StartPlayback(const InputEvent* events, size_t count, uint32_t seed, uint32_t endPass);
// The playback pauses once the game has run that many passes, as if the
// watcher had pressed Space there.
void PausePlaybackAt(uint32_t pass);
// Right after StartPlayback: the game is played as fast as it goes, with
// nothing shown and no waits, up to that pass, and paused there; the
// whole picture and palette are shown anew, the keys pressed meanwhile
// dropped, and the speed the watcher chose goes on. The music is left as
// it plays.
void SeekPlaybackTo(uint32_t pass);
// The timer tick the watcher's last seek asked for, unclamped: a playback
// stopped with PlaybackEnd::Seek is to be played again to it.
long PlaybackSeekTick();
// A seek asked for outside the keys (a page's timeline): the playback stops
// for it at its next look at the watcher's keys. Nothing while none plays.
void AskPlaybackSeek(long tick);
void StopPlayback();
bool PlaybackOn();
// The playback is for a verdict, not for a player: the graphics mode opens
// no picture, nothing is heard, and the game's waits take no time.
void PlayWithoutPicture();

enum class PlaybackEnd : uint8_t { RanOut, Left, Seek };
// What stops a playback: thrown through the game to the replay's player,
// where the machine can unwind (a platform that cannot ends the program with
// code 0 instead).
struct PlaybackStop {
  PlaybackEnd Why;
};
