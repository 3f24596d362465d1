// blockwell: the game in a browser tab, or the replays the player picked
// watched or proved there.
#include <cstdio>
#include <vector>

#include "platform/system.h"
#include "platform/web/web_files.h"
#include "platform/web/web_gamepad.h"
#include "platform/web/web_inactive.h"
#include "platform/web/web_keys.h"
#include "platform/web/web_touch.h"
#include "platform/web/web_replays.h"
#include "platform/web/web_settings.h"
#include "shell/program.h"

// Runs the start calls first, then picks a mode by falling through: BlockwellMain and WatchMain
// have to end the program themselves, since a return would run on into the steps below.
int main() {
  StartFiles();
  StartSettings();
  StartKeys();
  StartTouch();
  StartGamepads();
  StartInactive();
  const AskedReplays asked = ReplaysAsked();
  if (asked.What == AskedReplays::Play) BlockwellMain();
  if (asked.Files.empty()) {
    std::fprintf(stderr, "blockwell: the replays picked are no longer kept in this browser; pick them again\n");
    EndProgram(66);
  }
  std::vector<const char*> files;
  // These pointers borrow from the strings in asked.Files, which must stay unchanged while they
  // are used.
  for (const std::string& file : asked.Files) files.push_back(file.c_str());
  // A PauseAtTick of 0 or less is handed on as -1, while 500 stays 500.
  if (asked.What == AskedReplays::Watch)
    WatchMain(files.data(), int(files.size()), 0, asked.PauseAtTick > 0 ? asked.PauseAtTick : -1);
  VerifyMain(files.data(), int(files.size()), asked.Json);
}
