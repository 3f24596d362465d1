// Any bytes as "endless.mod": the music kit loads them and renders a few
// seconds, through the normal sink and through the PC speaker.
#include "fuzz_support.h"
#include "musickit/musickit.h"
#include "platform/headless/headless.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  EnterScratchFolder();
  HeadlessReset();
  WriteWholeFile("endless.mod", data, size);
  static int16_t frames[2 * 1000];
  for (int16_t device : {MusicDeviceDefault, MusicDeviceSpeaker}) {
    MusicKitInit();
    MusicKitSetChannelVolumes(255, 255, 255, 255);
    int16_t result = -1;
    MusicKitPlay(result, device, 10000, 0, 4, "endless.mod");
    // Three seconds at 10000 samples a second.
    for (int i = 0; i < 30 && HeadlessAudioIsOpen(); ++i) HeadlessPullAudio(frames, 1000);
    MusicKitStop();
  }
  return 0;
}
