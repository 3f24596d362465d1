// Placeholder until the music kit lands.
#include "music/musickit.h"
void MusicKitInit() {}
void MusicKitChooseDevice(int16_t& device) { device = MusicDeviceDefault; }
void MusicKitSetChannelVolumes(uint8_t, uint8_t, uint8_t, uint8_t) {}
// Nothing is opened or loaded: the result is MusicNotAModule for any arguments, so no call reports
// MusicPlaying.
void MusicKitPlay(int16_t& result, int16_t, uint16_t, uint8_t, uint8_t, const char*) { result = MusicNotAModule; }
void MusicKitStop() {}
