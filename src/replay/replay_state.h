// The game's side of a replay: its whole start taken from the globals and
// put back into them, and its figures at a checkpoint.
#pragma once

#include "replay/replay_file.h"

// As the game's reseed leaves it (DrawGameScreen).
void TakeReplayStart(ReplayStart& start);
// The globals, the palette and the generator as the replay's start has them.
void PutReplayStart(const ReplayStart& start);
void TakeCheckpoint(uint32_t tick, ReplayCheckpoint& checkpoint);
// A figure or hash in which a checkpoint played back differs from the
// recorded one, with both values (a hash's as its 32 bits).
struct CheckpointDifference {
  const char* Field;
  long Played, Recorded;
  const char* Hash;  // a hash's words for the difference ("the well's cells differ"); null for a figure
};
// Every figure and hash in which two checkpoints differ, in the
// checkpoint's order, up to room of them; how many.
int ListDifferences(const ReplayCheckpoint& live, const ReplayCheckpoint& recorded, CheckpointDifference* out,
                    int room);
