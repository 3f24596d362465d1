// The whole program: start-up, its failures, and repeatable script runs.
#include <sys/stat.h>
#include <unistd.h>

#include "platform/headless/headless.h"
#include "shell/program.h"
#include "support.h"

namespace {

// Runs the program in-process in a folder of its own until it ends.
int RunProgramIn(const std::string& folder) {
  // The working directory belongs to the whole test process, so it is saved here and restored
  // after the run, even when the program ends by an exception.
  char previous[4096];
  if (!getcwd(previous, sizeof previous)) return -1;
  if (chdir(folder.c_str()) != 0) return -1;
  // Stays -1 if the program returns without throwing. The script's end gives -2, so neither can be
  // mistaken for an expected exit code.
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

TEST(ProgramTest, AnUnusableHighScoreFileEndsTheProgramBeforeThePictureOpens) {
  struct Case {
    const char* what;
    int expected;
  };
  // "missing" has no branch below: the folder simply stays empty.
  const Case cases[] = {{"missing", 2}, {"short", 100}, {"directory", 5}, {"read-only", 5}};
  for (const Case& c : cases) {
    TempDir dir;
    const std::string his = dir.File("his.dat");
    std::string w = c.what;
    if (w == "short") {
      std::vector<uint8_t> bytes = BlankHighScoreFile();
      // The full table is ten records of 17 bytes, 170 in all. One byte less leaves nine whole
      // records and a tenth that cannot be read completely.
      bytes.resize(169);
      WriteFileBytes(his, bytes);
    } else if (w == "directory") {
      mkdir(his.c_str(), 0755);
    } else if (w == "read-only") {
      if (geteuid() == 0) continue;  // root writes through a read-only mode
      WriteFileBytes(his, BlankHighScoreFile());
      chmod(his.c_str(), 0444);
    }
    // The runs share this process, so the headless state of the previous case has to be cleared
    // first.
    HeadlessReset();
    EXPECT_EQ(RunProgramIn(dir.Path()), c.expected) << c.what;
    EXPECT_EQ(HeadlessVideoMode(), TextMode) << c.what;
  }
}

TEST(ProgramTest, TheRunTimeErrorReportNamesTheNumber) {
  TempDir dir;
  // A separate process is needed here to see the printed report and the real exit status. The
  // empty folder has no table, hence error 2.
  CommandResult r = RunCommand("cd '" + dir.Path() + "' && " + ProgramCommand(ScriptRunner()) + " /dev/null");
  EXPECT_EQ(r.Code, 2);
  EXPECT_NE(r.Output.find("Runtime error 2"), std::string::npos) << r.Output;
}

TEST(ProgramTest, TheSameScriptTwiceGivesTheSamePicture) {
  TempDir dir;
  WriteFileBytes(dir.File("his.dat"), BlankHighScoreFile());
  // The seed is fixed, and the waits before the second snapshot add up to 7900, below the limit of
  // 12000.
  const std::string script =
      "seed 42\nwait 1500\nsnap a.png\nkey Enter\nwait 900\nkey Enter\nwait 3000\nkey Left\nwait 2500\nsnap b.png\n"
      "limit 12000\n";
  WriteFileBytes(dir.File("s.txt"), std::vector<uint8_t>(script.begin(), script.end()));
  std::vector<std::vector<uint8_t>> pictures;
  for (int run = 0; run < 2; ++run) {
    CommandResult r = RunCommand("cd '" + dir.Path() + "' && " + ProgramCommand(ScriptRunner()) + " s.txt");
    EXPECT_EQ(r.Code, 0) << r.Output;
    // Read at once, because the next run writes to the same names. The list ends up as a, b, a, b,
    // so 0 pairs with 2 and 1 with 3.
    pictures.push_back(ReadFileBytes(dir.File("a.png")));
    pictures.push_back(ReadFileBytes(dir.File("b.png")));
  }
  // Two empty pictures would compare equal and prove nothing.
  ASSERT_FALSE(pictures[0].empty());
  ASSERT_FALSE(pictures[1].empty());
  EXPECT_EQ(pictures[0], pictures[2]);
  EXPECT_EQ(pictures[1], pictures[3]);
}

TEST(ProgramTest, AWholeCycleSavesTheNewEntryAndEndsThroughExit) {
  // Title, START, a game lost by dropping, the name typed, the table, the
  // title and the menu again, EXIT. Ten scores of -1 make any game an entry.
  TempDir dir;
  std::vector<uint8_t> table = BlankHighScoreFile();
  for (int i = 0; i < 10; ++i)
    for (int k = 8; k < 12; ++k) table[size_t(17 * i + k)] = 0xFF;
  WriteFileBytes(dir.File("his.dat"), table);
  std::string script = "wait 1000\nkey Enter\nwait 600\nkey Enter\nwait 3400\n";
  for (int i = 0; i < 40; ++i) script += "key 2\nwait 150\n";
  script +=
      "wait 9000\ntype ace\nkey Enter\nwait 2000\nsnap table.png\nkey Space\nwait 2000\nkey Space\n"
      "wait 1000\nkey Up\nwait 100\nkey Enter\n";
  WriteFileBytes(dir.File("cycle.txt"), std::vector<uint8_t>(script.begin(), script.end()));
  CommandResult r = RunCommand("cd '" + dir.Path() + "' && " + ProgramCommand(ScriptRunner()) + " cycle.txt");
  // Leaving through the menu gives 1, whereas the script runs in the test above end with 0.
  EXPECT_EQ(r.Code, 1) << r.Output;
  std::vector<uint8_t> saved = ReadFileBytes(dir.File("his.dat"));
  ASSERT_EQ(saved.size(), 170u);
  // The name fills seven bytes after the length byte: typed letters are stored in upper case and
  // the rest is padded with ].
  EXPECT_EQ(std::string(saved.begin() + 1, saved.begin() + 8), "ACE]]]]");
  EXPECT_EQ(saved[0], 7);  // the slot's length byte is kept
  // The new entry goes first and pushes the old ones down a slot. Nine records, 9 * 17 = 153
  // bytes, survive unchanged and the tenth drops out.
  EXPECT_EQ(std::vector<uint8_t>(saved.begin() + 17, saved.end()),
            std::vector<uint8_t>(table.begin(), table.begin() + 153));
  EXPECT_FALSE(ReadFileBytes(dir.File("table.png")).empty());
}
