// The sound output on SDL: the kit's own rate and channels, converted by SDL
// to whatever the device wants.
#include <SDL.h>

#include <cstdio>

#include "platform/audio_volume.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_remembered.h"
#include "platform/sound.h"

#if defined(BLOCKWELL_ALSA)
#include <alsa/asoundlib.h>
#endif

namespace {

SDL_AudioDeviceID Device = 0;
bool Held = false;
char Failure[160] = "";
AudioFill Fill = nullptr;
int Channels = 1;
int Volume = 100;

void SDLCALL FillCallback(void*, Uint8* stream, int bytes) {
  auto* samples = reinterpret_cast<int16_t*>(stream);
  const int frames = bytes / int(sizeof(int16_t)) / Channels;
  Fill(samples, frames);
  ScaleSamples(samples, frames * Channels, Volume);
}

#if defined(BLOCKWELL_ALSA)
// ALSA reports every step of an open that fails on standard error: eight
// lines on a machine without a sound card, before SDL's reason, which the
// music kit says in its one line. SDL reaches ALSA through this same
// library, so its handler is ours to set.
void QuietAlsa(const char*, int, const char*, int, const char*, ...) {}
#endif

}  // namespace

bool AudioOpen(int rate, int channels, AudioFill fill) {
  if (Device != 0 || !fill || channels < 1 || channels > 2) return false;
#if defined(BLOCKWELL_ALSA)
  snd_lib_error_set_handler(QuietAlsa);
#endif
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    std::snprintf(Failure, sizeof Failure, "%s", SDL_GetError());
    return false;
  }
  Fill = fill;
  Channels = channels;
  SDL_AudioSpec want{};
  want.freq = rate;
  want.format = AUDIO_S16SYS;
  want.channels = Uint8(channels);
  // About 200 ms at the game's 10000 samples a second. Only the music plays
  // through it, so this latency shows only when the music pauses or stops,
  // while each buffer costs the audio thread a wake-up: on a virtual
  // machine a wake-up after so long a sleep costs several times the mixing
  // itself, and with 50 ms buffers the music's thread was a sixth of the
  // game's processor time in a game waiting for keys.
  want.samples = 2048;
  want.callback = FillCallback;
  SDL_AudioSpec have{};
  Device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (Device == 0) {
    std::snprintf(Failure, sizeof Failure, "%s", SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    Fill = nullptr;
    return false;
  }
  Failure[0] = 0;
  // Sound works again: a later failure is worth a box.
  RememberNoSoundWarned(false);
  SDL_PauseAudioDevice(Device, Held ? 1 : 0);
  return true;
}

void AudioHold(bool held) {
  Held = held;
  if (Device != 0) SDL_PauseAudioDevice(Device, held ? 1 : 0);
}

const char* AudioFailure() { return Failure; }

void AudioClose() {
  if (Device == 0) return;
  // Returns only once the callback has finished, so the caller may free
  // what the fill procedure was reading.
  SDL_CloseAudioDevice(Device);
  Device = 0;
  Fill = nullptr;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Before the output opens: the audio thread reads it only while it runs.
void SetMusicVolume(int volume) { Volume = volume < 0 ? 0 : volume > 100 ? 100 : volume; }
