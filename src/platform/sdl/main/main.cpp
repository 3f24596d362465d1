// blockwell: the game on the real machine.
#include <cstdio>

#include "platform/command_line.h"
#include "platform/sdl/sdl_process.h"
#include "platform/sdl/sdl_settings.h"
#include "shell/program.h"

int main(int argc, char** argv) {
  const CommandLine line = ParseCommandLine(argc, argv);
  if (line.Action != CommandLineAction::Run) {
    const CommandLineExit end = CommandLineEnding(line);
    std::fputs(end.Out.c_str(), stdout);
    std::fputs(end.Err.c_str(), stderr);
    return end.Code;
  }
  TakeCommandLine(TakeSettings(line, argc, argv));
  StartPlatform();
  BlockwellMain();
}
