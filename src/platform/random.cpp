/*
 * Steps one shared 32-bit linear congruential state and scales it to a range.
 */
#include "platform/random.h"

#include "platform/machine.h"

static uint32_t RandomSeed = 0;

void SetRandomSeed(uint32_t seed) { RandomSeed = seed; }

uint32_t CurrentRandomSeed() { return RandomSeed; }

int NextRandomBelow(int n) {
  RandomSeed = RandomSeed * 134775813u + 1u;
  // The state has already advanced by here, even for an empty range.
  if (n < 1) return 0;
  return int((uint64_t(RandomSeed) * uint32_t(n)) >> 32);
}

int RandomBelow(int n) { return NextRandomBelow(n); }
