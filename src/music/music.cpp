// Starting the background music, the first thing the program does.
#include "music/music.h"

#include "musickit/musickit.h"
#include "platform/platform.h"

int16_t MusicDevice;
int16_t MusicResult;

void StartMusic() {
  MusicKitInit();
  MusicKitChooseDevice(MusicDevice);
  if (MusicDevice == MusicDeviceNone) {
    MusicKitStop();
    EndProgram(1);
  }
  if (MusicDevice == MusicDeviceSpeaker) WriteTextLine("Get a sound card");
  MusicKitSetChannelVolumes(255, 255, 255, 255);
  MusicKitPlay(MusicResult, MusicDevice, 10000, 0, 4, "endless.mod");
  switch (MusicResult) {
    case MusicNotAModule: WriteTextLine("Not a mod"); break;
    case MusicAlreadyPlaying: WriteTextLine("Already playing"); break;
    case MusicOutOfMemory: WriteTextLine("Out of memory"); break;
    default: break;
  }
  // Which file and why, so that "Not a mod" does not puzzle a player whose
  // file is simply missing.
  if (MusicResult != MusicPlaying && MusicResult != MusicAlreadyPlaying && MusicKitFailure()[0])
    WriteTextLine(MusicKitFailure());
  // Without music the game simply runs silently.
}
