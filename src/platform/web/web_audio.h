// The sound in the page (web_audio.cpp): Web Audio, fed between the game's
// steps.
#pragma once

#include <cstdint>

// Keeps the sound output's queue filled some way ahead.
void FeedAudio();
// The longest a sleep goes on without the sound fed.
constexpr int64_t AudioFeedMicros = 80000;
// While held, nothing is made or played: the music stands where it was.
void AudioHold(bool held);
// The settings' music_volume, 0..100: the samples scaled to it, whatever
// the system's volume.
void SetMusicVolume(int volume);
