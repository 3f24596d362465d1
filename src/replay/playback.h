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
// seconds. Returns the exit code: 0, or the worst of a file that could not
// be played.
int WatchReplays(const char* const* files, int count, long pauseAtTick);
// Plays each file with no picture and no sound, and prints a line (or a
// JSON object) a file. Returns the worst exit code.
int VerifyReplays(const char* const* files, int count, bool json);

// The picture at a timer tick of each replay played, into a PNG file (the
// tests' reference for a watched replay paused there).
void SnapPlaybackAt(long tick, const char* path);

// The game loop's moments while a replay plays back (replay.h).
void CheckPlayedTick();
void CheckPlayedCurtain();
