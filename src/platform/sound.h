// Written by each port. The sound: its output, or why there is none.
#pragma once

#include <cstdint>

// The platform's audio output. The fill procedure runs on the audio thread
// and is handed interleaved signed 16-bit frames to fill.
using AudioFill = void (*)(int16_t* frames, int count);
// Returns false when no output could be opened; the caller then stays silent.
bool AudioOpen(int rate, int channels, AudioFill fill);
void AudioClose();
// Why the last AudioOpen failed, in a few words ("" when it did not).
const char* AudioFailure();
// The player has switched the sound off (sound = off, --no-sound): no
// question, no sound output.
bool SoundSwitchedOff();
