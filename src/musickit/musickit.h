// The music kit: a MOD player over libxmp with its own device prompt.
#pragma once

#include <cstdint>

constexpr int16_t MusicDeviceSpeaker = 0;
constexpr int16_t MusicDeviceDefault = 1;
constexpr int16_t MusicDeviceNone = 255;
// The kit's own: no sound at all, asked for by the player beforehand. Never
// an answer to the prompt, which offers only the three above.
constexpr int16_t MusicDeviceSilent = 2;

enum : int16_t {
  MusicPlaying = 0,
  MusicNotAModule = 1,
  MusicAlreadyPlaying = 2,
  MusicOutOfMemory = 4,
};

// The PC speaker was a pulse-width driver with 64 steps: its samples are the
// mix with the low ten bits dropped.
constexpr int MusicSpeakerStep = 1024;

// Makes the kit ready; anything still playing from before is stopped.
void MusicKitInit();
// Asks on the text screen which device to play through; the silent device,
// without asking, when the player has switched the sound off.
void MusicKitChooseDevice(int16_t& device);
// Volume scale of channels 1..4, 255 full; used from the next MusicKitPlay.
void MusicKitSetChannelVolumes(uint8_t v1, uint8_t v2, uint8_t v3, uint8_t v4);
// Loads the module and starts it in the background. effectSwitch 0 keeps all
// effects (anything else plays with vblank timing, without the tempo
// effect); repeatMode 4 loops the song for ever (anything else plays it once).
void MusicKitPlay(int16_t& result, int16_t device, uint16_t rate, uint8_t effectSwitch, uint8_t repeatMode,
                  const char* fileName);
// Stops playback and closes the sound output. Safe at any time, any number
// of times.
void MusicKitStop();
// Why the last MusicKitPlay found no module to play, as a line naming the
// file and the reason ("endless.mod: no such file"); "" when it played.
const char* MusicKitFailure();
// True between a successful MusicKitPlay and MusicKitStop.
bool MusicKitIsPlaying();
