// Whether a replay ends as its game did: the checkpoints every 18 ticks
// its play implies, the last one where the game ended or was left, and a
// footer whose figures are that last checkpoint's. What can be told from
// the file alone; the playback then holds the game to it.
#pragma once

#include <cstddef>

#include "replay/replay_file.h"

constexpr uint32_t CheckpointTicks = 18;

// True when the checkpoints and the footer hang together; otherwise `why`
// says where they do not.
bool CheckReplayEnd(const Replay& replay, char* why, size_t room);
// A format-1 replay left unfinished took its last checkpoint in the middle
// of a tick and its footer there: neither can be held against the game.
inline bool LastCheckpointComparable(const Replay& replay) { return replay.Footer.Finished || replay.Format >= 2; }
