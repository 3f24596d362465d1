// The command line: each option's effect and what ends the program before
// it starts.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/command_line.h"

namespace {

// The list is taken by value, so putting the program's name in front leaves the caller's row as it
// was; the loops below still print that row when a check fails. The tables therefore hold just
// what a player would type after the name.
CommandLine Parse(std::vector<const char*> args) {
  args.insert(args.begin(), "blockwell");
  return ParseCommandLine(int(args.size()), args.data());
}

// The last three fields are what the parsed line must hold, with the sound device as the text
// typed and "" when no option names one.
struct RunCase {
  std::vector<const char*> Args;
  bool FullScreen;
  bool PauseWhenInactive;
  const char* SoundDevice;
};

// The first row fixes the defaults: a window, a pause when inactive, no device named. Where
// options contradict or repeat each other the later one wins, so both orders of --fullscreen and
// --window are tried, and device 0 followed by 1 leaves 1. A value may follow as its own argument
// or after an equals sign.
TEST(CommandLineTest, EachOptionSetsWhatTheGameStartsWith) {
  // clang-format off
  const RunCase cases[] = {
      {{}, false, true, ""},
      {{"--fullscreen"}, true, true, ""},
      {{"--window"}, false, true, ""},
      {{"--fullscreen", "--window"}, false, true, ""},
      {{"--window", "--fullscreen"}, true, true, ""},
      {{"--no-pause-when-inactive"}, false, false, ""},
      {{"--sound-device", "0"}, false, true, "0"},
      {{"--sound-device", "1"}, false, true, "1"},
      {{"--sound-device", "255"}, false, true, "255"},
      {{"--sound-device=255"}, false, true, "255"},
      {{"--sound-device", "0", "--sound-device", "1"}, false, true, "1"},
      {{"--fullscreen", "--sound-device", "1", "--no-pause-when-inactive"}, true, false, "1"},
  };
  // clang-format on
  for (const RunCase& c : cases) {
    const CommandLine line = Parse(c.Args);
    // Every row runs through the same checks, so the joined arguments are what tells a failing row
    // from its neighbours.
    std::string shown;
    for (const char* a : c.Args) shown += std::string(a) + " ";
    EXPECT_EQ(line.Action, CommandLineAction::Run) << shown << line.Fault;
    EXPECT_EQ(line.FullScreen, c.FullScreen) << shown;
    EXPECT_EQ(line.PauseWhenInactive, c.PauseWhenInactive) << shown;
    EXPECT_EQ(line.SoundDevice, c.SoundDevice) << shown;
    // A line that lets the game run can be asked for its ending as well, and must give 0.
    EXPECT_EQ(CommandLineEnding(line).Code, 0) << shown;
  }
}

struct EndCase {
  std::vector<const char*> Args;
  CommandLineAction Action;
  int Code;
  const char* Out;  // a part of what goes to standard output, "" for nothing
  const char* Err;  // a part of what goes to standard error, "" for nothing
};

// Arguments are judged from left to right and the first that ends the program decides: --help
// before --version gives the help, but --frobnicate before --help is a fault. --sound-device takes
// the next argument as its value whatever it looks like, so a following --fullscreen is reported
// as a bad value. Values are matched as text, which is why 01 and a 1 with a space before it are
// refused.
TEST(CommandLineTest, HelpVersionAndFaultsEndTheProgramBeforeItStarts) {
  // clang-format off
  const EndCase cases[] = {
      {{"--help"}, CommandLineAction::Help, 0, "Usage: blockwell", ""},
      {{"--fullscreen", "--help"}, CommandLineAction::Help, 0, "--sound-device N", ""},
      {{"--help", "--version"}, CommandLineAction::Help, 0, "Usage: blockwell", ""},
      {{"--frobnicate"}, CommandLineAction::Fault, 64, "", "unknown option '--frobnicate'"},
      {{"-f"}, CommandLineAction::Fault, 64, "", "unknown option '-f'"},
      {{"--Fullscreen"}, CommandLineAction::Fault, 64, "", "unknown option"},
      {{"--fullscreen=yes"}, CommandLineAction::Fault, 64, "", "unknown option"},
      {{"his.dat"}, CommandLineAction::Fault, 64, "", "unexpected argument 'his.dat'"},
      {{"--sound-device"}, CommandLineAction::Fault, 64, "", "needs a value"},
      {{"--sound-device", "2"}, CommandLineAction::Fault, 64, "", "not '2'"},
      {{"--sound-device", "01"}, CommandLineAction::Fault, 64, "", "not '01'"},
      {{"--sound-device", " 1"}, CommandLineAction::Fault, 64, "", "0, 1 or 255"},
      {{"--sound-device", ""}, CommandLineAction::Fault, 64, "", "0, 1 or 255"},
      {{"--sound-device="}, CommandLineAction::Fault, 64, "", "0, 1 or 255"},
      {{"--sound-device", "--fullscreen"}, CommandLineAction::Fault, 64, "", "not '--fullscreen'"},
      {{"--frobnicate", "--help"}, CommandLineAction::Fault, 64, "", "unknown option"},
      // A replay named after an option of --verify's or --watch's alone: the
      // missing option is named, not the file.
      {{"--json", "a.bwr"}, CommandLineAction::Fault, 64, "", "blockwell: --json goes with --verify\n"},
      {{"--pause-at", "5", "a.bwr"}, CommandLineAction::Fault, 64, "", "blockwell: --pause-at goes with --watch\n"},
      {{"a.bwr", "--json"}, CommandLineAction::Fault, 64, "", "unexpected argument 'a.bwr'"},
      // Whatever is typed, the fault line shows it as plain, short text.
      {{"--\x1b]0;x\x07"}, CommandLineAction::Fault, 64, "", "unknown option '--?]0;x?'"},
  };
  // clang-format on
  for (const EndCase& c : cases) {
    const CommandLine line = Parse(c.Args);
    const std::string shown = c.Args.empty() ? "" : c.Args[0];
    EXPECT_EQ(line.Action, c.Action) << shown;
    const CommandLineExit end = CommandLineEnding(line);
    EXPECT_EQ(end.Code, c.Code) << shown;
    // An empty expectation needs its own branch: searching for "" succeeds in any text, so find
    // would let unwanted output pass.
    if (*c.Out)
      EXPECT_NE(end.Out.find(c.Out), std::string::npos) << shown << ": " << end.Out;
    else
      EXPECT_EQ(end.Out, "") << shown;
    if (*c.Err) {
      EXPECT_NE(end.Err.find(c.Err), std::string::npos) << shown << ": " << end.Err;
      // A fault comes with the usage, on standard error.
      EXPECT_NE(end.Err.find("Usage: blockwell"), std::string::npos) << shown;
    } else {
      EXPECT_EQ(end.Err, "") << shown;
    }
  }
}

// Action decides which of the last two fields is compared: Fault for a refused row, Files for all
// others. The lone "--" row thus also demands that a plain run has an empty file list.
struct FilesCase {
  std::vector<const char*> Args;
  CommandLineAction Action;
  std::vector<std::string> Files;  // for Watch and Verify
  const char* Fault;               // a part of the fault, for Fault
};

// "--" ends the options: what follows is files, so a replay named like an
// option can be watched and verified; before it such a name is an option.
TEST(CommandLineTest, TwoDashesEndTheOptionsAndEveryArgumentAfterIsAFile) {
  using A = CommandLineAction;
  // clang-format off
  const FilesCase cases[] = {
      {{"--verify", "--", "-x.bwreplay"}, A::Verify, {"-x.bwreplay"}, ""},
      {{"--watch", "--", "-x.bwreplay"}, A::Watch, {"-x.bwreplay"}, ""},
      {{"--verify", "--json", "a", "--", "--json", "-", "--", ""}, A::Verify, {"a", "--json", "-", "--", ""}, ""},
      {{"--verify", "--", "--help"}, A::Verify, {"--help"}, ""},
      {{"--verify", "--", "--version"}, A::Verify, {"--version"}, ""},
      {{"--verify", "--", "--watch"}, A::Verify, {"--watch"}, ""},
      {{"--", "--verify", "a"}, A::Fault, {}, "unexpected argument '--verify'"},
      {{"--verify", "-x.bwreplay"}, A::Fault, {}, "unknown option '-x.bwreplay'"},
      {{"--verify", "--"}, A::Fault, {}, "--verify needs at least one replay file"},
      {{"--watch", "--", "a", "--pause-at", "5"}, A::Watch, {"a", "--pause-at", "5"}, ""},
      {{"--"}, A::Run, {}, ""},
      {{"--", "-f"}, A::Fault, {}, "unexpected argument '-f'"},
  };
  // clang-format on
  for (const FilesCase& c : cases) {
    const CommandLine line = Parse(c.Args);
    std::string shown;
    for (const char* a : c.Args) shown += std::string(a) + " ";
    // Stops the test at the first wrong action, since the files or the fault of another action
    // would say nothing about this row.
    ASSERT_EQ(line.Action, c.Action) << shown << line.Fault;
    if (c.Action == A::Fault) {
      EXPECT_NE(line.Fault.find(c.Fault), std::string::npos) << shown << ": " << line.Fault;
    } else {
      // The whole list is compared in order. In the longest row the first --json is an option and
      // the first "--" disappears, while the second of each, the "-" and the empty argument all
      // stay as files.
      EXPECT_EQ(line.Files, c.Files) << shown;
    }
  }
  // An option after "--" sets nothing.
  const CommandLine line = Parse({"--verify", "--", "--json", "--fullscreen", "--settings", "s.ini"});
  // Each of these would differ from its default had the parser still read options here.
  EXPECT_FALSE(line.Json);
  EXPECT_FALSE(line.FullScreen);
  EXPECT_EQ(line.SettingsFile, "");
}

// --at opens a watched replay at a time of play (the first tick at or
// after it, 55 ms a tick) or at a tick; anything else is refused.
TEST(CommandLineTest, AtTakesATimeOfPlayOrATick) {
  // Times are rounded up to a tick: 5:00 is 300000 ms, which is 5454.5 ticks of 55 ms, so 5455;
  // 0:01 gives 18.2 and so 19; 0:55 divides evenly into 1000.
  struct Case {
    std::vector<const char*> Args;
    long Tick;          // -1: refused
    const char* Fault;  // a part of the fault
  };
  // Shared by the rows whose value is missing, malformed or too large. Seconds need two digits
  // below 60, and 10000000 is the last tick taken. The final two rows have a good value in the
  // wrong company, so their faults name the options that clash.
  const char* const refused = "--at takes a time of play, M:SS, or a timer tick";
  // clang-format off
  const Case cases[] = {
      {{"--watch", "--at", "5:00", "a"}, 5455, ""},
      {{"--watch", "--at=5:00", "a"}, 5455, ""},
      {{"--watch", "--at", "0:00", "a"}, 0, ""},
      {{"--watch", "--at", "0:01", "a"}, 19, ""},
      {{"--watch", "--at", "0:55", "a"}, 1000, ""},
      {{"--watch", "--at", "10:42", "a"}, 11673, ""},
      {{"--watch", "--at", "5455", "a"}, 5455, ""},
      {{"--watch", "--at", "0", "a"}, 0, ""},
      {{"--watch", "--at", "10000000", "a"}, 10000000, ""},
      {{"--watch", "--at", "10000001", "a"}, -1, refused},
      {{"--watch", "--at", "99999999:00", "a"}, -1, refused},
      {{"--watch", "--at", "5:60", "a"}, -1, refused},
      {{"--watch", "--at", "5:0", "a"}, -1, refused},
      {{"--watch", "--at", ":30", "a"}, -1, refused},
      {{"--watch", "--at", "-5", "a"}, -1, refused},
      {{"--watch", "--at", "5:00:00", "a"}, -1, refused},
      {{"--watch", "--at", "1e3", "a"}, -1, refused},
      {{"--watch", "--at", " 5", "a"}, -1, refused},
      {{"--watch", "--at="}, -1, refused},
      {{"--watch", "a", "--at"}, -1, refused},
      {{"--verify", "--at", "5", "a"}, -1, "--at goes with --watch"},
      {{"--watch", "--at", "5", "--pause-at", "9", "a"}, -1, "--at and --pause-at cannot go together"},
  };
  // clang-format on
  for (const Case& c : cases) {
    const CommandLine line = Parse(c.Args);
    std::string shown;
    for (const char* a : c.Args) shown += std::string(a) + " ";
    // A negative Tick marks a refused row, which is possible because no accepted value gives one.
    if (c.Tick < 0) {
      ASSERT_EQ(line.Action, CommandLineAction::Fault) << shown;
      EXPECT_NE(line.Fault.find(c.Fault), std::string::npos) << shown << ": " << line.Fault;
    } else {
      ASSERT_EQ(line.Action, CommandLineAction::Watch) << shown << line.Fault;
      EXPECT_EQ(line.AtTick, c.Tick) << shown;
    }
  }
  // Without --at the tick is -1, which keeps "not asked for" apart from --at 0, a real request for
  // the first tick.
  EXPECT_EQ(Parse({"--watch", "a"}).AtTick, -1);
}

// --no-sound and --sound-device answer the same question: the later wins.
TEST(CommandLineTest, NoSoundAndASoundDeviceTheLaterWins) {
  // Sound and Device have to change together: --no-sound clears a device named before it, and a
  // device named after it turns the sound back on. Neither order is a fault.
  const struct {
    std::vector<const char*> Args;
    bool Sound;
    const char* Device;
  } cases[] = {
      {{}, true, ""},
      {{"--no-sound"}, false, ""},
      {{"--no-sound", "--sound-device", "0"}, true, "0"},
      {{"--sound-device=1", "--no-sound"}, false, ""},
      {{"--no-sound", "--fullscreen", "--no-sound"}, false, ""},
  };
  for (const auto& c : cases) {
    const CommandLine line = Parse(c.Args);
    std::string shown;
    for (const char* a : c.Args) shown += std::string(a) + " ";
    EXPECT_EQ(line.Action, CommandLineAction::Run) << shown << line.Fault;
    EXPECT_EQ(line.Sound, c.Sound) << shown;
    EXPECT_EQ(line.SoundDevice, c.Device) << shown;
  }
}

TEST(CommandLineTest, ALongFaultyArgumentIsShownShortened) {
  // Parse takes bare pointers, so the text is kept in a variable that outlives the call.
  const std::string longArg = "--" + std::string(5000, 'x');
  const CommandLine line = Parse({longArg.c_str()});
  EXPECT_EQ(line.Action, CommandLineAction::Fault);
  // The bound covers the whole message, wording included, so an argument of 5002 characters must
  // have been cut; how it is cut is left open.
  EXPECT_LT(line.Fault.size(), 100u);
}

// The expected number is read from the build file when the test runs, so raising the version there
// needs no change here, but a program not rebuilt since then fails.
TEST(CommandLineTest, TheVersionIsTheProjects) {
  std::ifstream in(std::string(BLOCKWELL_SOURCE_DIR) + "/CMakeLists.txt");
  std::stringstream text;
  text << in.rdbuf();
  const std::string cmake = text.str();
  // Matched character for character: other spacing or a line break in the project line would fail
  // the test though the version is right.
  const std::string lead = "project(blockwell VERSION ";
  const size_t at = cmake.find(lead);
  // A file that cannot be opened leaves the text empty and ends here too, before the position is
  // used.
  ASSERT_NE(at, std::string::npos);
  const size_t from = at + lead.size();
  // The version runs up to the first character that is neither a digit nor a dot, such as the
  // space or bracket after it.
  const std::string version = cmake.substr(from, cmake.find_first_not_of("0123456789.", from) - from);
  ASSERT_FALSE(version.empty());
  const CommandLineExit end = CommandLineEnding(Parse({"--version"}));
  EXPECT_EQ(end.Code, 0);
  EXPECT_EQ(end.Out, "blockwell " + version + "\n");
  EXPECT_EQ(end.Err, "");
}

// The list is kept by hand, so a new option goes unchecked until it is added here. The last entry
// includes the line's start and the spaces around the dashes, because a bare "--" would be found
// inside every other option.
TEST(CommandLineTest, TheUsageNamesEveryOption) {
  const std::string usage = CommandLineUsage();
  for (const char* option : {"--help", "--version", "--fullscreen", "--window", "--sound-device N", "--sound-device=N",
                             "--no-sound", "--no-pause-when-inactive", "--settings FILE", "--fresh", "--no-replays",
                             "--verify [--json] [--] FILE", "--at M:SS", "\n  --  "})
    EXPECT_NE(usage.find(option), std::string::npos) << option;
}

}  // namespace
