// The whole program: start-up, its failures, and repeatable script runs.
#include <sys/stat.h>
#include <unistd.h>

#include "platform/headless/headless.h"
#include "shell/program.h"
#include "support.h"

namespace {

// Runs the program in-process in a folder of its own until it ends.
int RunProgramIn(const std::string& folder) {
  char previous[4096];
  if (!getcwd(previous, sizeof previous)) return -1;
  if (chdir(folder.c_str()) != 0) return -1;
  int code = -1;
  try {
    BlockwellMain();
  } catch (const ProgramEnded& e) {
    code = e.Code;
  } catch (const ScriptEnded&) {
    code = -2;
  }
  if (chdir(previous) != 0) return -1;
  return code;
}

}  // namespace

TEST(StartUp, AnUnusableHighScoreFileEndsTheProgramBeforeThePictureOpens) {
  struct Case {
    const char* what;
    int expected;
  };
  const Case cases[] = {{"missing", 2}, {"short", 100}, {"directory", 5}, {"read-only", 5}};
  for (const Case& c : cases) {
    TempDir dir;
    const std::string his = dir.File("his.dat");
    std::string w = c.what;
    if (w == "short") {
      std::vector<uint8_t> bytes = BlankHighScoreFile();
      bytes.resize(169);
      WriteFileBytes(his, bytes);
    } else if (w == "directory") {
      mkdir(his.c_str(), 0755);
    } else if (w == "read-only") {
      if (geteuid() == 0) continue;  // root writes through a read-only mode
      WriteFileBytes(his, BlankHighScoreFile());
      chmod(his.c_str(), 0444);
    }
    HeadlessReset();
    EXPECT_EQ(RunProgramIn(dir.Path()), c.expected) << c.what;
    EXPECT_EQ(HeadlessVideoMode(), TextMode) << c.what;
  }
}

TEST(StartUp, TheRunTimeErrorReportNamesTheNumber) {
  TempDir dir;
  CommandResult r = RunCommand("cd '" + dir.Path() + "' && '" + ScriptRunner() + "' /dev/null");
  EXPECT_EQ(r.Code, 2);
  EXPECT_NE(r.Output.find("Runtime error 2"), std::string::npos) << r.Output;
}

TEST(ScriptRunner, TheSameScriptTwiceGivesTheSamePicture) {
  TempDir dir;
  WriteFileBytes(dir.File("his.dat"), BlankHighScoreFile());
  const std::string script =
      "seed 42\nwait 1500\nsnap a.png\nkey Enter\nwait 900\nkey Enter\nwait 3000\nkey Left\nwait 2500\nsnap b.png\n"
      "limit 12000\n";
  WriteFileBytes(dir.File("s.txt"), std::vector<uint8_t>(script.begin(), script.end()));
  std::vector<std::vector<uint8_t>> pictures;
  for (int run = 0; run < 2; ++run) {
    CommandResult r = RunCommand("cd '" + dir.Path() + "' && '" + ScriptRunner() + "' s.txt");
    EXPECT_EQ(r.Code, 0) << r.Output;
    pictures.push_back(ReadFileBytes(dir.File("a.png")));
    pictures.push_back(ReadFileBytes(dir.File("b.png")));
  }
  ASSERT_FALSE(pictures[0].empty());
  ASSERT_FALSE(pictures[1].empty());
  EXPECT_EQ(pictures[0], pictures[2]);
  EXPECT_EQ(pictures[1], pictures[3]);
}
