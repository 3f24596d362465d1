// Whether a replay starts as a game of blockwell can: the start is rebuilt
// from the file's free and carried values by the game's own start path and
// compared field by field, so the check follows the game wherever it goes.
#pragma once

#include <cstddef>

#include "replay/replay_file.h"

// True when the replay's start (and its first clock reading) is one a game
// begins from. Otherwise `why` names the first field that is not, as
// "Score is 123456, a game starts at 0". Runs the game's start path: the
// game's state is left as that path leaves it, to be replaced by the
// replay's start.
bool CheckReplayStart(const Replay& replay, char* why, size_t room);

// The game's clock is an input too: true when every reading is a time of
// day and the readings never advance more slowly than the passes between
// them (55 us a pass), across midnight and the spans the game was held.
// A recording whose clock ran slow would give its game more time of play
// than its TIME shows.
bool CheckReplayClock(const Replay& replay, char* why, size_t room);
