// The game's side of a replay: its whole start taken from the globals and
// put back into them, and its figures at a checkpoint.
#pragma once

#include "replay/replay_file.h"

// As the game's reseed leaves it (DrawGameScreen).
void TakeReplayStart(ReplayStart& start);
// The globals, the palette and the generator as the replay's start has them.
void PutReplayStart(const ReplayStart& start);
void TakeCheckpoint(uint32_t tick, ReplayCheckpoint& checkpoint);
// The first figure in which two checkpoints differ, as "score 1050,
// recorded 1150"; "" when they agree.
void DescribeDifference(const ReplayCheckpoint& live, const ReplayCheckpoint& recorded, char* out, size_t room);
