/*
 * Turns the arguments into a CommandLine in one pass from left to right, then checks the options
 * against each other once all of them are read. ParseCommandLine starts from the base it is given,
 * so a setting that no option names keeps its value from there, and a fault returns at once
 * through Faulty with its message. CommandLineEnding then turns the resulting Action into an exit
 * code and the text for each output stream. The code here prints nothing itself and keeps no state
 * between calls.
 */
#include "platform/command_line.h"

#include <cstdlib>
#include <string_view>
#include <utility>

#include "platform/settings_text.h"

#ifndef BLOCKWELL_VERSION
#error "BLOCKWELL_VERSION comes from the project's version in CMake"
#endif

namespace {

// The device prompt's own answers: a value it would ask again for is
// refused here, before anything starts.
bool IsSoundDevice(std::string_view value) { return value == "0" || value == "1" || value == "255"; }

// --at's value: a timer tick, or a time of play as M:SS, which opens at the
// first tick at or after it (55 ms a tick). -1 when it is neither.
long AtTickOf(std::string_view value) {
  constexpr long MostTicks = 10000000;
  const size_t colon = value.find(':');
  // Without a colon, substr gets npos as its length and whole is the entire value.
  const std::string_view whole = value.substr(0, colon);
  // strtol would take a sign or leading spaces and stop quietly at a letter, so only digits are
  // let through to it.
  if (whole.empty() || whole.size() > 8 || whole.find_first_not_of("0123456789") != std::string_view::npos) return -1;
  const long first = std::strtol(std::string(whole).c_str(), nullptr, 10);
  if (colon == std::string_view::npos) return first <= MostTicks ? first : -1;
  const std::string_view seconds = value.substr(colon + 1);
  // Seconds are two digits exactly: 1:05 is taken, 1:5 and 1:05:00 are not.
  if (seconds.size() != 2 || seconds.find_first_not_of("0123456789") != std::string_view::npos) return -1;
  const long s = std::strtol(std::string(seconds).c_str(), nullptr, 10);
  if (s > 59) return -1;
  const long millis = (first * 60 + s) * 1000;
  // Rounds up to a whole tick: 1:00 is 60000 ms, (60000 + 54) / 55 gives 1091, and tick 1091 falls
  // at 60005 ms, where tick 1090 would be early at 59950.
  const long tick = (millis + 54) / 55;
  return tick <= MostTicks ? tick : -1;
}

// An option with a value, "--name VALUE" or "--name=VALUE": true when arg
// is that option; given says whether a value came with it.
bool OptionWithValue(std::string_view arg, std::string_view name, int& i, int argc, const char* const* argv,
                     std::string_view& value, bool& given) {
  if (arg == name) {
    // The value is the next argument, whatever it begins with, and i moves past it so that the
    // caller's loop does not read it again. At the end of argv, given is false and value is empty.
    given = i + 1 < argc && argv[i + 1];
    value = given ? std::string_view(argv[++i]) : std::string_view();
    return true;
  }
  // The "=" must follow the name directly, so a longer option that merely begins with the same
  // letters does not match. "--settings=" counts as given, with an empty value.
  if (arg.size() > name.size() && arg.substr(0, name.size()) == name && arg[name.size()] == '=') {
    given = true;
    value = arg.substr(name.size() + 1);
    return true;
  }
  return false;
}

CommandLine Faulty(CommandLine line, std::string fault) {
  // line is a copy: it keeps what was read up to the fault, but its Action no longer says to run
  // anything.
  line.Action = CommandLineAction::Fault;
  line.Fault = std::move(fault);
  return line;
}

}  // namespace

CommandLine ParseCommandLine(int argc, const char* const* argv, CommandLine base) {
  CommandLine line = std::move(base);
  // Whatever action base carried is dropped; only the arguments choose one.
  line.Action = CommandLineAction::Run;
  bool help = false, version = false, optionsEnded = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i] ? argv[i] : "";
    std::string_view value;
    bool given = false;
    // An empty argument counts as a file name here, while a lone "-" goes on to the options and
    // ends as an unknown one. Files are taken only once --watch or --verify has been read, so a
    // name before either is a fault.
    if (optionsEnded || arg.substr(0, 1) != "-") {
      // A file's name may begin with "-" after "--": it is taken as it is.
      if (line.Action != CommandLineAction::Watch && line.Action != CommandLineAction::Verify) {
        // A replay named after --json or --pause-at alone: the option is what is missing.
        if (line.Json) return Faulty(line, "--json goes with --verify");
        if (line.PauseAtTick) return Faulty(line, "--pause-at goes with --watch");
        return Faulty(line, "unexpected argument '" + Shown(arg) + "'");
      }
      line.Files.emplace_back(arg);
    } else if (arg == "--") {
      // Only the first "--" does this; a second one is taken as a file name.
      optionsEnded = true;
    } else if (arg == "--help") {
      // Only noted here: the reading goes on, and a fault in a later argument still wins.
      help = true;
    } else if (arg == "--version") {
      version = true;
    } else if (arg == "--fullscreen") {
      line.FullScreen = line.FullScreenGiven = true;
    } else if (arg == "--window") {
      line.FullScreen = false;
      line.FullScreenGiven = true;
    } else if (arg == "--no-pause-when-inactive") {
      line.PauseWhenInactive = false;
      line.PauseGiven = true;
    } else if (arg == "--no-replays") {
      line.Replays = false;
      line.ReplaysGiven = true;
    } else if (arg == "--watch" || arg == "--verify") {
      const CommandLineAction action = arg == "--watch" ? CommandLineAction::Watch : CommandLineAction::Verify;
      // Naming the same action twice is no fault.
      if (line.Action != CommandLineAction::Run && line.Action != action)
        return Faulty(line, "--watch and --verify cannot go together");
      line.Action = action;
    } else if (arg == "--json") {
      line.Json = true;
    } else if (OptionWithValue(arg, "--pause-at", i, argc, argv, value, given)) {
      char* end = nullptr;
      const std::string text(value);
      const long tick = text.empty() ? 0 : std::strtol(text.c_str(), &end, 10);
      // end is set only when text is not empty, so the empty test must come first. *end catches
      // trailing text, as in "12x", and a number too large for strtol comes back as the largest
      // long, above the limit.
      if (text.empty() || *end || tick < 1 || tick > 10000000)
        return Faulty(line, "--pause-at takes a timer tick, 1 or more");
      line.PauseAtTick = tick;
    } else if (OptionWithValue(arg, "--at", i, argc, argv, value, given)) {
      // A missing value arrives as empty text, which gives -1 and so the same fault.
      const long tick = AtTickOf(value);
      if (tick < 0) return Faulty(line, "--at takes a time of play, M:SS, or a timer tick");
      line.AtTick = tick;
    } else if (OptionWithValue(arg, "--sound-device", i, argc, argv, value, given)) {
      if (!given) return Faulty(line, "--sound-device needs a value: 0, 1 or 255");
      if (!IsSoundDevice(value)) return Faulty(line, "--sound-device takes 0, 1 or 255, not '" + Shown(value) + "'");
      line.SoundDevice = std::string(value);
      // Sound is switched on again in case --no-sound came earlier.
      line.Sound = line.SoundGiven = true;
    } else if (arg == "--no-sound") {
      line.Sound = false;
      line.SoundGiven = true;
      // An answer from base or an earlier --sound-device must not outlast the switch to silence.
      line.SoundDevice.clear();
    } else if (arg == "--fresh") {
      line.Fresh = true;
    } else if (OptionWithValue(arg, "--settings", i, argc, argv, value, given)) {
      if (value.empty()) return Faulty(line, "--settings needs a file");
      line.SettingsFile = std::string(value);
    } else {
      return Faulty(line, "unknown option '" + Shown(arg) + "'");
    }
  }
  // These checks wait until the loop is done, so that --json may come before --verify. They also
  // come before help is looked at: --watch --help with no file is a fault.
  if ((line.Action == CommandLineAction::Watch || line.Action == CommandLineAction::Verify) && line.Files.empty())
    return Faulty(line, std::string(line.Action == CommandLineAction::Watch ? "--watch" : "--verify") +
                            " needs at least one replay file");
  if (line.Json && line.Action != CommandLineAction::Verify) return Faulty(line, "--json goes with --verify");
  if (line.PauseAtTick && line.Action != CommandLineAction::Watch) return Faulty(line, "--pause-at goes with --watch");
  // Tick 0 is a valid place to open at, so this tests for 0 or more, while --pause-at starts at 1
  // and can use 0 for none.
  if (line.AtTick >= 0 && line.Action != CommandLineAction::Watch) return Faulty(line, "--at goes with --watch");
  if (line.AtTick >= 0 && line.PauseAtTick) return Faulty(line, "--at and --pause-at cannot go together");
  // Help wins over version when both were given, and either replaces --watch or --verify.
  if (help)
    line.Action = CommandLineAction::Help;
  else if (version)
    line.Action = CommandLineAction::Version;
  return line;
}

std::string CommandLineUsage() {
  // This text is kept by hand beside the parser: a new option needs its branch there and its lines
  // here. It ends in a newline, and CommandLineEnding puts it out as it is.
  return "Usage: blockwell [OPTION]...\n"
         "       blockwell --watch [--at M:SS] [--] FILE...\n"
         "       blockwell --verify [--json] [--] FILE...\n"
         "A falling-blocks puzzle game in the manner of a VGA game.\n"
         "\n"
         "  --fullscreen              start in full screen (Alt+Enter turns it off)\n"
         "  --window                  start in a window (the default)\n"
         "  --sound-device N, --sound-device=N\n"
         "                            answer the sound device question without asking:\n"
         "                            0 PC speaker, 1 sound output, 255 no sound (quit)\n"
         "  --no-sound                play silently: no question, no sound output\n"
         "  --no-pause-when-inactive  keep the game running while the window is\n"
         "                            minimised or has lost the focus\n"
         "  --settings FILE           take the settings from FILE, not from the usual\n"
         "                            blockwell.ini\n"
         "  --fresh                   start with the first block style, background\n"
         "                            and start level, not those the last run left\n"
         "  --no-replays              keep no replay of the games played\n"
         "  --watch FILE...           play replays in the window: Right faster, Left\n"
         "                            slower, Space pause, . a tick on and , a tick\n"
         "                            back while paused, PgUp/PgDn ten seconds back/on,\n"
         "                            Home the start, End the last tick, Esc leave\n"
         "  --verify FILE...          play replays to their end as fast as it goes and\n"
         "                            say of each whether it is what was recorded\n"
         "  --json                    with --verify: the verdicts as JSON, a line each\n"
         "  --pause-at TICK           with --watch: pause at that timer tick (18 a second)\n"
         "  --at M:SS, --at TICK      with --watch: open each replay there, paused\n"
         "  --                        the options end: what follows is files, even a\n"
         "                            name that begins with -\n"
         "  --help                    show this and exit\n"
         "  --version                 show the version and exit\n";
}

std::string CommandLineVersion() { return std::string("blockwell ") + BLOCKWELL_VERSION + "\n"; }

CommandLineExit CommandLineEnding(const CommandLine& line) {
  switch (line.Action) {
    case CommandLineAction::Help: return {0, CommandLineUsage(), ""};
    case CommandLineAction::Version: return {0, CommandLineVersion(), ""};
    case CommandLineAction::Fault:
      // The fault comes first, on a line of its own, and standard output stays empty.
      return {CommandLineFaultExit, "", "blockwell: " + line.Fault + "\n" + CommandLineUsage()};
    case CommandLineAction::Run:
    case CommandLineAction::Watch:
    case CommandLineAction::Verify: break;
  }
  // Reached for the three actions that have nothing to print here.
  return {0, "", ""};
}
