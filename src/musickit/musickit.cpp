// The player half of the music kit: libxmp renders the module on the audio
// thread, straight into the platform's sound output.
#include "musickit/musickit.h"

#include "platform/platform.h"
#include "platform/whole_file.h"

#include <xmp.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace {

// Play and Stop may come from any exit path; one at a time.
std::mutex KitLock;

// Written only while no sound output is open, so the audio thread and the
// game never touch them at the same time.
xmp_context Player = nullptr;
bool Playing = false;
bool PlayerStarted = false;
bool SpeakerSink = false;
bool LoopForEver = true;
bool SongOver = false;
uint8_t ChannelVolumes[4 + 1] = {0, 255, 255, 255, 255};

// Runs on the audio thread.
void FillFromPlayer(int16_t* frames, int count) {
  int channels = SpeakerSink ? 1 : 2;
  int bytes = count * channels * int(sizeof(int16_t));
  if (SongOver || xmp_play_buffer(Player, frames, bytes, LoopForEver ? 0 : 1) != 0) {
    SongOver = true;
    for (int i = 0; i < count * channels; ++i) frames[i] = 0;
    return;
  }
  if (SpeakerSink) {
    // 64 pulse widths: keep the top six bits of each sample.
    for (int i = 0; i < count; ++i) frames[i] = int16_t(frames[i] & ~(MusicSpeakerStep - 1));
  }
}

void ReleasePlayer() {
  if (!Player) return;
  if (PlayerStarted) xmp_end_player(Player);
  PlayerStarted = false;
  xmp_release_module(Player);  // harmless when nothing is loaded
  xmp_free_context(Player);
  Player = nullptr;
}

// Far above any four-channel module (the largest hold a few MiB), and
// small enough that a wrong file named endless.mod costs nothing to refuse.
constexpr size_t ModuleSizeLimit = size_t(64) << 20;

// Why the last MusicKitPlay did not start, for the line after the kit's.
char Failure[512];

void SetFailure(const char* fileName, const char* why) {
  std::snprintf(Failure, sizeof Failure, "%s: %s", fileName, why);
}

// The whole file in memory, so that a missing, unreadable or empty file and
// a lack of memory can be told apart before libxmp sees it.
int16_t ReadModuleFile(const char* fileName, void*& data, long& size) {
  data = nullptr;
  size = 0;
  if (!fileName) return MusicNotAModule;
  size_t length = 0;
  switch (ReadWholeFile(fileName, ModuleSizeLimit, data, length)) {
    case WholeFile::Read: size = long(length); return MusicPlaying;
    case WholeFile::Missing: SetFailure(fileName, "no such file"); break;
    case WholeFile::NotAFile: SetFailure(fileName, "not a plain file"); break;
    case WholeFile::TooLarge: SetFailure(fileName, "larger than 64 MiB, so no module"); break;
    case WholeFile::Empty: SetFailure(fileName, "empty"); break;
    case WholeFile::Unreadable: SetFailure(fileName, "cannot be read"); break;
    case WholeFile::OutOfMemory: SetFailure(fileName, "no memory to read it"); return MusicOutOfMemory;
  }
  return MusicNotAModule;
}

int16_t LoadAndStart(int16_t device, uint16_t rate, uint8_t effectSwitch, uint8_t repeatMode, const char* fileName) {
  // No sound asked for: nothing is loaded and no output opened, so that a
  // machine without any plays as quietly as one with.
  if (device == MusicDeviceSilent) return MusicPlaying;
  void* data = nullptr;
  long size = 0;
  int16_t read = ReadModuleFile(fileName, data, size);
  if (read != MusicPlaying) return read;

  Player = xmp_create_context();
  if (!Player) {
    std::free(data);
    return MusicOutOfMemory;
  }
  int loaded = xmp_load_module_from_memory(Player, data, size);
  std::free(data);  // libxmp keeps its own copy of what it loaded
  if (loaded != 0) {
    xmp_free_context(Player);
    Player = nullptr;
    if (loaded == -XMP_ERROR_SYSTEM) {
      SetFailure(fileName, "no memory to load it");
      return MusicOutOfMemory;
    }
    SetFailure(fileName, "not a module that can be played");
    return MusicNotAModule;
  }

  // When the song ends it starts again at its first position, whatever
  // restart position the module names.
  xmp_module_info info;
  xmp_get_module_info(Player, &info);
  if (info.mod) info.mod->rst = 0;

  SpeakerSink = device == MusicDeviceSpeaker;
  LoopForEver = repeatMode == 4;
  SongOver = false;
  int started = xmp_start_player(Player, rate, SpeakerSink ? XMP_FORMAT_MONO : 0);
  if (started != 0) {
    ReleasePlayer();
    SetFailure(fileName, started == -XMP_ERROR_SYSTEM ? "no memory to play it" : "cannot be played at this rate");
    return started == -XMP_ERROR_SYSTEM ? MusicOutOfMemory : MusicNotAModule;
  }
  PlayerStarted = true;
  if (effectSwitch != 0) xmp_set_player(Player, XMP_PLAYER_FLAGS, XMP_FLAGS_VBLANK);
  // Amiga channels are panned hard left and right; soften that a little.
  xmp_set_player(Player, XMP_PLAYER_MIX, 60);
  for (int c = 1; c <= 4; ++c) xmp_channel_vol(Player, c - 1, ChannelVolumes[c] * 100 / 255);

  if (device != MusicDeviceNone && !AudioOpen(rate, SpeakerSink ? 1 : 2, FillFromPlayer)) {
    // The game is not told: it simply runs without music.
    char line[256];
    const char* why = AudioFailure();
    if (why[0]) {
      std::snprintf(line, sizeof line, "No sound output could be opened (%s); the game runs silently.", why);
    } else {
      std::snprintf(line, sizeof line, "No sound output could be opened; the game runs silently.");
    }
    WriteTextLine(line);
    // Started from a desktop, nobody reads the terminal.
    ShowWarningMessage("blockwell", line);
  }
  return MusicPlaying;
}

}  // namespace

void MusicKitInit() {
  std::lock_guard<std::mutex> hold(KitLock);
  // A fresh kit: whatever an earlier run left playing is let go.
  AudioClose();
  ReleasePlayer();
  Playing = false;
  for (int c = 1; c <= 4; ++c) ChannelVolumes[c] = 255;
}

void MusicKitSetChannelVolumes(uint8_t v1, uint8_t v2, uint8_t v3, uint8_t v4) {
  std::lock_guard<std::mutex> hold(KitLock);
  ChannelVolumes[1] = v1;
  ChannelVolumes[2] = v2;
  ChannelVolumes[3] = v3;
  ChannelVolumes[4] = v4;
  // Taken by the next MusicKitPlay: a playing song belongs to the audio thread.
}

void MusicKitPlay(int16_t& result, int16_t device, uint16_t rate, uint8_t effectSwitch, uint8_t repeatMode,
                  const char* fileName) {
  std::lock_guard<std::mutex> hold(KitLock);
  Failure[0] = 0;
  if (Playing) {
    result = MusicAlreadyPlaying;
    return;
  }
  result = LoadAndStart(device, rate, effectSwitch, repeatMode, fileName);
  Playing = result == MusicPlaying;
}

void MusicKitStop() {
  std::lock_guard<std::mutex> hold(KitLock);
  // Closing the output first waits for the audio thread to leave the player.
  AudioClose();
  ReleasePlayer();
  Playing = false;
}

const char* MusicKitFailure() {
  std::lock_guard<std::mutex> hold(KitLock);
  return Failure;
}

bool MusicKitIsPlaying() {
  std::lock_guard<std::mutex> hold(KitLock);
  return Playing;
}
