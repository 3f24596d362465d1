// The music kit: a MOD player over libxmp with its own device prompt.
#pragma once

#include <cstdint>

constexpr int16_t MusicDeviceSpeaker = 0;
constexpr int16_t MusicDeviceDefault = 1;
constexpr int16_t MusicDeviceNone = 255;

enum : int16_t {
  MusicPlaying = 0,
  MusicNotAModule = 1,
  MusicAlreadyPlaying = 2,
  MusicOutOfMemory = 4,
};

void MusicKitInit();
void MusicKitChooseDevice(int16_t& device);
void MusicKitSetChannelVolumes(uint8_t v1, uint8_t v2, uint8_t v3, uint8_t v4);
void MusicKitPlay(int16_t& result, int16_t device, uint16_t rate, uint8_t effectSwitch, uint8_t repeatMode,
                  const char* fileName);
void MusicKitStop();
