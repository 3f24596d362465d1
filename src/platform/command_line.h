// The game's command line: a few switches for the machine around the game.
// The game itself reads none of it. Pure: the arguments in, what to do out,
// so every platform's main shares it and it is checked without a window.
#pragma once

#include <string>
#include <vector>

enum class CommandLineAction {
  Run,      // start the game with the options
  Watch,    // play the replays given in the window, one after the other
  Verify,   // play the replays given for a verdict, a line each
  Help,     // print the usage on standard output, exit 0
  Version,  // print the name and version on standard output, exit 0
  Fault,    // print the fault and the usage on standard error, exit 64
};

// Exit status for a command line the program cannot take (EX_USAGE).
constexpr int CommandLineFaultExit = 64;

struct CommandLine {
  CommandLineAction Action = CommandLineAction::Run;
  bool FullScreen = false;
  bool PauseWhenInactive = true;
  // The answer to the sound device question, "" when it is to be asked.
  std::string SoundDevice;
  // false: no question and no sound output, the game plays silently
  // (--no-sound, or the file's sound = off). Whichever of it and
  // --sound-device comes last wins.
  bool Sound = true;
  // Every game is kept as a replay (--no-replays: none is).
  bool Replays = true;
  // The replays to watch or verify, as given.
  std::vector<std::string> Files;
  // The verdicts as JSON, an object a line (--verify --json).
  bool Json = false;
  // The watched replay pauses at this timer tick (--pause-at); 0 for none.
  long PauseAtTick = 0;
  // The watched replay opens there, paused (--at); -1 at its start.
  long AtTick = -1;
  // The settings file named (--settings), "" for the system's own place.
  std::string SettingsFile;
  // Start from the game's first values, not those the last run left (--fresh).
  bool Fresh = false;
  // Which of the settings above an option gave: only those are read over
  // the settings file's (ReadCommandLineOver).
  bool FullScreenGiven = false, PauseGiven = false, ReplaysGiven = false, SoundGiven = false;
  // What was wrong, for Fault.
  std::string Fault;
};

// Reads argv[1..argc-1] over base (what the settings file says, where it
// says it). Later switches win over earlier ones (--window after
// --fullscreen opens a window); --help and --version win over the rest;
// the first fault ends the reading. "--" ends the options: every argument
// after it is a replay file, whatever it begins with.
CommandLine ParseCommandLine(int argc, const char* const* argv, CommandLine base = {});

std::string CommandLineUsage();
std::string CommandLineVersion();

// What the program prints and returns for an action other than Run.
struct CommandLineExit {
  int Code;
  std::string Out;  // for standard output
  std::string Err;  // for standard error
};
CommandLineExit CommandLineEnding(const CommandLine& line);
