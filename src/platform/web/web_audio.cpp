// The sound in the page: an AudioContext at the kit's own rate and an
// AudioWorklet that plays what the page hands it. The kit's fill procedure
// runs in the page, between the game's steps (FeedAudio), a little ahead of
// what is being played. Browsers start a context only after the player did
// something on the page: the first key, click or tap resumes it. While the
// game is held (the page put away) the context is suspended and nothing is
// made, so the music goes on where it was.
#include <emscripten.h>

#include <cstdio>

#include "platform/audio_volume.h"
#include "platform/sound.h"
#include "platform/web/web_audio.h"

// The page's side (page/library-audio.js).
extern "C" {
int OpenInPage(int rate, int channels);
void PostSamples(const float* samples, int count, int frames);
void HoldInPage(int held);
void CloseInPage();
}

namespace {

// How far ahead of the output the samples are made: enough to ride out the
// longest sleep between two feeds and the worklet's reports coming late (it
// tells how far it has played every 100 ms), with room to spare. Only the
// music is played, so a lead this long delays nothing the player does.
constexpr int AheadMicros = 400000;
// Until this much is missing, a feed waits for a later turn: fewer and
// larger blocks cost the page less than one every frame.
constexpr int SmallestBlockMicros = 100000;
constexpr int MostFrames = 8192;

AudioFill Fill = nullptr;
bool Held = false;
int Channels = 1;
int Volume = 100;
int Rate = 0;
char Failure[160] = "";
int16_t Samples[MostFrames * 2];
float Floats[MostFrames * 2];

// clang-format off
EM_JS(int, QueuedFrames, (), {
  const sound = Module.blockwellSound;
  return sound ? sound.sent - sound.played : 0;
});
// clang-format on

}  // namespace

bool AudioOpen(int rate, int channels, AudioFill fill) {
  if (Fill || !fill || channels < 1 || channels > 2 || rate <= 0) return false;
  switch (OpenInPage(rate, channels)) {
    case 0: break;
    case 1: std::snprintf(Failure, sizeof Failure, "the browser has no Web Audio"); return false;
    case 2: std::snprintf(Failure, sizeof Failure, "the browser cannot play at %d Hz", rate); return false;
    default: std::snprintf(Failure, sizeof Failure, "the browser's sound output failed"); return false;
  }
  Failure[0] = 0;
  Fill = fill;
  Channels = channels;
  Rate = rate;
  if (Held) HoldInPage(1);
  FeedAudio();
  return true;
}

void AudioHold(bool held) {
  Held = held;
  if (Fill) HoldInPage(held ? 1 : 0);
}

const char* AudioFailure() { return Failure; }

void SetMusicVolume(int volume) { Volume = volume < 0 ? 0 : volume > 100 ? 100 : volume; }

void AudioClose() {
  if (!Fill) return;
  CloseInPage();
  Fill = nullptr;
}

void FeedAudio() {
  if (!Fill || Held) return;
  int wanted = int(int64_t(Rate) * AheadMicros / 1000000) - QueuedFrames();
  if (wanted < int(int64_t(Rate) * SmallestBlockMicros / 1000000)) return;
  if (wanted > MostFrames) wanted = MostFrames;
  Fill(Samples, wanted);
  int count = wanted * Channels;
  ScaleSamples(Samples, count, Volume);
  for (int i = 0; i < count; ++i) Floats[i] = float(Samples[i]) / 32768.0f;
  PostSamples(Floats, count, wanted);
}
