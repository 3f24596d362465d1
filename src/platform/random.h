// Written once, in random.cpp (RandomBelow) and game_inputs.cpp (the reseed
// and the state, which a replay records and gives back).
#pragma once

#include <cstdint>

// A uniform integer 0..n - 1 (0 when n < 1).
int RandomBelow(int n);
void SeedRandomFromClock();
// The generator's state: a replay starts from the one the game's reseed left.
uint32_t RandomState();
