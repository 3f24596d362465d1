// Written by each port. Only the replays use it: where a game's replay is
// named from, whether it is kept, and how the machine keeps it.
#pragma once

#include <cstddef>
#include <cstdint>

// The machine's date and time of day, for the names of files.
struct DateTime {
  int Year, Month, Day, Hours, Minutes, Seconds;
};
DateTime LocalDateTime();
// Whether this machine keeps replays of the games played (--no-replays,
// and the tests' headless machine, do not).
bool KeepReplays();
// The program and the machine it was built for, as a replay names them.
const char* BuildName();
// Where the program's end cannot be relied on to finish a write (the page:
// a tab being closed), the game so far is handed over at every checkpoint,
// marked unfinished, for the machine to keep as it goes; then null, once
// the game's replay is written whole. Elsewhere a replay is written when
// its game ends or is left, and these do nothing.
bool ReplaysKeptAsTheyGo();
void KeepUnfinishedReplay(const uint8_t* bytes, size_t size);
// The replays/ folder changed (a replay written, old ones pruned), for a
// machine that keeps it somewhere of its own as well.
void ReplaysChanged();
