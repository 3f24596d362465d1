// The verifiers' command lines, the game's (blockwell --verify) and the
// headless runner's (blockwell-script --verify), run as a script would:
// "--" ends the options, so a replay whose name begins with "-" is
// verified, and after it even an option's name (--json, --snap-at) is a
// file's.
#include <cstdio>
#include <string>
#include <vector>

#include "support.h"

namespace {

std::string Fixture(const char* name) { return SourceDir() + "/tests/fixtures/replays/" + name; }

// What both print for drops.bwreplay under another name.
std::string Verified(const std::string& name) {
  return name + ": score 0, lines 0, level 0, time 0:09, name CY: verified\n";
}

struct Case {
  std::string Args;    // after --verify, in the folder with the replays
  int Code;            // the game's exit code
  std::string Output;  // all it prints, stdout and stderr; or its start, ending in "..."
  int ScriptCode;      // the headless runner's, which has --snap-at of its own
  std::string ScriptOutput;
};

class VerifyCommandLine : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto drops = ReadFileBytes(Fixture("drops.bwreplay"));
    ASSERT_FALSE(drops.empty());
    for (const char* name : {"-x.bwreplay", "--json", "-", "drops.bwreplay"}) WriteFileBytes(Dir.File(name), drops);
  }

  CommandResult Run(const std::string& program, const std::string& args) const {
    // The game reads the settings where the test says, and finds no display.
    return RunCommand("cd '" + Dir.Path() + "' && env -u DISPLAY -u WAYLAND_DISPLAY XDG_CONFIG_HOME='" +
                      Dir.File("config") + "' " + ProgramCommand(program) + " --verify " + args + " </dev/null");
  }

  TempDir Dir;
};

bool Matches(const std::string& output, const std::string& want) {
  if (want.size() >= 3 && want.compare(want.size() - 3, 3, "...") == 0)
    return output.compare(0, want.size() - 3, want, 0, want.size() - 3) == 0;
  return output == want;
}

}  // namespace

TEST_F(VerifyCommandLine, TwoDashesEndTheOptionsOfBothVerifiers) {
  const std::string x = Verified("-x.bwreplay");
  const std::string json = "{\"file\": \"-x.bwreplay\", \"verdict\": \"verified\", \"score\": 0,...";
  const std::string missing = "--snap-at: no such file\n5: no such file\nsnap.png: no such file\n";
  const std::string unknown = ": unknown option '-x.bwreplay'\n...",
                    none = ": --verify needs at least one replay file\n...";
  const std::string noSnap = "blockwell: unknown option '--snap-at'\n...";
  // clang-format off
  const Case cases[] = {
      {"-- -x.bwreplay", 0, x, 0, x},
      {"-- -x.bwreplay drops.bwreplay -", 0, x + Verified("drops.bwreplay") + Verified("-"), 0,
       x + Verified("drops.bwreplay") + Verified("-")},
      {"--json -- -x.bwreplay", 0, json, 0, json},
      // After "--" a name is a file's, whatever it is.
      {"-- --json", 0, Verified("--json"), 0, Verified("--json")},
      {"-- --snap-at 5 snap.png", 66, missing, 66, missing},
      {"-- --", 66, "--: no such file\n", 66, "--: no such file\n"},
      // Before it, a name that begins with "-" is an option.
      {"-x.bwreplay", 64, "blockwell" + unknown, 64, "blockwell-script" + unknown},
      {"--", 64, "blockwell" + none, 64, "blockwell-script" + none},
      // The runner's own --snap-at is an option before "--" only.
      {"--snap-at 5 snap.png -- -x.bwreplay", 64, noSnap, 0, x},
      {"--snap-at x snap.png -- -x.bwreplay", 64, noSnap, 64,
       "blockwell-script: --snap-at takes a timer tick, 1 or more, and a file\n..."},
  };
  // clang-format on
  const std::string game = std::string(BLOCKWELL_BINARY_DIR) + "/blockwell";
  for (const Case& c : cases) {
    for (const std::string& program : {game, ScriptRunner()}) {
      const bool script = program != game;
      std::remove(Dir.File("snap.png").c_str());
      const CommandResult r = Run(program, c.Args);
      const int code = script ? c.ScriptCode : c.Code;
      EXPECT_EQ(r.Code, code) << program << " --verify " << c.Args << "\n" << r.Output;
      EXPECT_TRUE(Matches(r.Output, script ? c.ScriptOutput : c.Output)) << program << " --verify " << c.Args << "\n"
                                                                         << r.Output;
      // A picture only where the runner took --snap-at as its option.
      const bool snapped = !ReadFileBytes(Dir.File("snap.png")).empty();
      EXPECT_EQ(snapped, script && code == 0 && c.Args.rfind("--snap-at", 0) == 0) << program << " " << c.Args;
    }
  }
  // Verifying made no settings file.
  EXPECT_TRUE(ReadFileBytes(Dir.File("config/blockwell/blockwell.ini")).empty());
}
