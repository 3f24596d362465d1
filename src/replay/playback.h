// Replays played back: watched in the window, at the speed the watcher
// steers, or played as fast as it goes for a verdict on each.
#pragma once

// Exit codes of a verdict: every file verified, one that went another way,
// one that is no replay (or damaged, or of a newer format), one missing, and
// the run interrupted. With several files the worst is given.
constexpr int VerifiedExit = 0;
constexpr int DiffersExit = 1;
constexpr int UnreadableExit = 65;
constexpr int MissingExit = 66;
constexpr int InterruptedExit = 130;

// Plays each file in the window with the music; its last picture stays two
// seconds. pauseAtTick > 0 pauses each there as it plays; atTick >= 0 opens
// each there, paused (as a seek does). Returns the exit code: 0, or the
// worst of a file that could not be played.
int WatchReplays(const char* const* files, int count, long pauseAtTick, long atTick = -1);
// Plays each file with no picture and no sound, and prints a line (or a
// JSON object) a file. Returns the worst exit code.
int VerifyReplays(const char* const* files, int count, bool json);

// The picture at a timer tick of each replay played, into a PNG file (the
// tests' reference for a watched replay paused there).
void SnapPlaybackAt(long tick, const char* path);

// Where a seek to that timer tick of the replay played lands: clamped to
// its start (0) and its last tick. The watcher's seeks play the replay again
// from its start, with nothing shown, to that tick (SeekPlaybackTo), so the
// game stands exactly as it did there, and its verdict is still the one a
// straight play gives.
long SeekReplay(long tick);

// The game loop's moments while a replay plays back (replay.h).
void CheckPlayedTick();
void CheckPlayedCurtain();
