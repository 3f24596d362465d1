// The script language that drives the whole program on the headless
// platform, and the runner that reads it.
#include "platform/headless/script.h"
#include "support.h"

TEST(ScriptTest, EveryCommandIsReadAndABadLineIsNamed) {
  std::string error;
  // The comment line and the blank line must be accepted as well as the commands.
  EXPECT_TRUE(
      LoadScript("# a comment\n\nseed 5\nstart 08:30:00\ndevice 1\nlimit 1000\n"
                 "wait 10\nkey Enter\nkey F10\nkey q\ntype Hi there\nsnap /dev/null\nstate /tmp/x.state\n",
                 error))
      << error;
  struct Case {
    const char* script;
    const char* mentions;
  };
  // clang-format off
  const Case bad[] = {
      {"wait 10\nfrobnicate 3\n", "line 2"}, {"key Banana\n", "line 1"},    {"wait -5\n", "line 1"},
      {"start 25:00:00\n", "line 1"},        {"seed x\n", "line 1"},        {"device 300\n", "line 1"},
      {"limit\n", "line 1"},                 {"snap\n", "line 1"},          {"type\n", "line 1"},
      {"state\n", "line 1"},
  };
  // clang-format on
  for (const Case& c : bad) {
    // A message left from the previous case could contain the same line number and hide a missing
    // one.
    error.clear();
    EXPECT_FALSE(LoadScript(c.script, error)) << c.script;
    EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
  }
}

TEST(ScriptTest, ABadLineIsRejectedWithItsNumber) {
  TempDir dir;
  WriteFileBytes(dir.File("bad.txt"), {'w', 'a', 'i', 't', ' ', '1', '\n', 'j', 'u', 'm', 'p', '\n'});
  CommandResult r = RunCommand("cd '" + dir.Path() + "' && " + ProgramCommand(ScriptRunner()) + " bad.txt");
  EXPECT_EQ(r.Code, 64);
  EXPECT_NE(r.Output.find("line 2"), std::string::npos) << r.Output;
}
