// The device prompt of the music kit, on the text screen.
#include "musickit/musickit.h"

#include "platform/platform.h"

#include <cctype>
#include <cstring>

namespace {

// A listed device number, or -1 for anything else. Blanks around the
// number are forgiven.
int ParseDeviceAnswer(const char* answer) {
  // start and end close in on the half-open range left after trimming; the uint8_t casts keep
  // negative chars out of isspace and isdigit, where they are undefined.
  size_t start = 0, end = std::strlen(answer);
  while (start < end && std::isspace(uint8_t(answer[start]))) ++start;
  while (end > start && std::isspace(uint8_t(answer[end - 1]))) --end;
  // A bare Enter picks the default shown in the prompt's brackets.
  if (start == end) return MusicDeviceDefault;
  int value = 0;
  for (size_t i = start; i < end; ++i) {
    // Testing value before it grows keeps it at 10009 or less, so a long run of digits cannot
    // overflow; "255" goes 2, 25, 255.
    if (!std::isdigit(uint8_t(answer[i])) || value > 1000) return -1;
    value = value * 10 + (answer[i] - '0');
  }
  if (value == MusicDeviceSpeaker || value == MusicDeviceDefault || value == MusicDeviceNone) return value;
  return -1;
}

}  // namespace

void MusicKitChooseDevice(int16_t& device) {
  if (SoundSwitchedOff()) {
    device = MusicDeviceSilent;
    return;
  }
  if (!TextInputIsTerminal()) {
    WriteTextLine("Music: input is not a terminal, playing through the sound output (device 1).");
    device = MusicDeviceDefault;
    return;
  }
  WriteTextLine("Music devices:");
  WriteTextLine("    0  PC speaker");
  WriteTextLine("    1  Sound output");
  WriteTextLine("  255  No sound (quit)");
  char answer[128];
  for (;;) {
    WriteTextLine("Device number [1]:");
    // A failed read must leave the loop, or ended input would repeat the prompt for ever.
    if (!ReadTextLine(answer, sizeof answer)) {
      WriteTextLine("No answer: playing through the sound output (device 1).");
      device = MusicDeviceDefault;
      return;
    }
    int choice = ParseDeviceAnswer(answer);
    // 0 is a real choice, the speaker, so only -1 asks again.
    if (choice >= 0) {
      device = int16_t(choice);
      return;
    }
    WriteTextLine("Please answer 0, 1 or 255.");
  }
}
