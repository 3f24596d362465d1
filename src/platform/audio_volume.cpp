/*
 * Attenuates 16-bit samples in place and never amplifies: volumes outside 0..100 are clamped.
 */
#include "platform/audio_volume.h"

void ScaleSamples(int16_t* samples, int count, int volume) {
  if (volume >= 100) return;
  if (volume < 0) volume = 0;
  for (int i = 0; i < count; ++i) samples[i] = int16_t(samples[i] * volume / 100);
}
