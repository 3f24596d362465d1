// blockwell: the game on the real machine.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/command_line.h"
#include "platform/sdl/sdl_message_box.h"
#include "platform/sdl/sdl_process.h"
#include "platform/sdl/sdl_settings.h"
#include "shell/program.h"

int main(int argc, char** argv) {
  CatchInterruptsFirst();
  const CommandLine line = ParseCommandLine(argc, argv);
  const bool replays = line.Action == CommandLineAction::Watch || line.Action == CommandLineAction::Verify;
  if (line.Action != CommandLineAction::Run && !replays) {
    const CommandLineExit end = CommandLineEnding(line);
    std::fputs(end.Out.c_str(), stdout);
    std::fputs(end.Err.c_str(), stderr);
    return end.Code;
  }
  // Replays are watched and verified from scripts as well, where a box
  // would wait for somebody who is not there.
  if (replays) ShowNoMessageBoxes();
  StartWithSettings(TakeSettings(line), line.Action == CommandLineAction::Watch);
  StartPlatform();
  if (!replays) BlockwellMain();
  std::vector<const char*> files;
  for (const std::string& f : line.Files) files.push_back(f.c_str());
  if (line.Action == CommandLineAction::Watch)
    WatchMain(files.data(), int(files.size()), line.PauseAtTick, line.AtTick);
  VerifyMain(files.data(), int(files.size()), line.Json);
}
