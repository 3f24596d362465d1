// The music's own volume, apart from the system's: the samples scaled
// before they reach the sound output. Pure.
#pragma once

#include <cstdint>

// Scales count samples to volume percent (0..100): 100 leaves them as they
// are, 50 halves each, 0 is silence.
void ScaleSamples(int16_t* samples, int count, int volume);
