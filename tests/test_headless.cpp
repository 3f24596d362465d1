// The headless platform: virtual time, scripted keys, the BIOS key stream,
// record files and the script language that drives the whole program.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/headless/headless.h"
#include "platform/headless/script.h"
#include "platform/machine.h"
#include "platform/platform.h"
#include "support.h"

// Exercises the headless platform at three levels. The HeadlessTest cases call it in-process: they
// queue keys or set the seed and start time, then move the virtual clock and see what comes back.
// The RecordFiles cases work on real files in a temporary directory, following one handle through
// open or create, write, flush and close. The script cases feed text to the parser, and the last
// one runs the script runner as a separate process.
class HeadlessTest : public GameTest {};

TEST_F(HeadlessTest, KeysArriveAtTheirTimeAndExtendedKeysComeAsZeroThenScanCode) {
  // Queue times are in microseconds while waits are in milliseconds, so 5000 falls due after 4 + 1
  // ms.
  HeadlessQueueKey(5000, 'a', 30);
  HeadlessQueueKey(9000, 0, 72);
  EXPECT_FALSE(KeyWaiting());
  WaitMilliseconds(4);
  EXPECT_FALSE(KeyWaiting());
  WaitMilliseconds(1);
  ASSERT_TRUE(KeyWaiting());
  EXPECT_EQ(GetKey(), 'a');
  // A blocking read jumps the clock to the next key.
  EXPECT_EQ(GetKey(), 0);
  EXPECT_EQ(HeadlessNow(), 9000);
  // Both codes of an extended key arrive together: the 72 is ready without the clock moving past
  // 9000.
  EXPECT_TRUE(KeyWaiting());
  EXPECT_EQ(GetKey(), 72);
  EXPECT_FALSE(KeyWaiting());
  // With nothing queued, no key could ever end the wait, so the read throws instead of hanging.
  EXPECT_THROW(GetKey(), ScriptEnded);
}

TEST_F(HeadlessTest, TheKeyBufferHoldsFifteenKeysAndDropsTheRest) {
  // All twenty are due at time 0, so they meet the buffer before any is read: A to O stay, P to T
  // are lost.
  for (int i = 0; i < 20; ++i) HeadlessQueueKey(0, uint8_t('A' + i), 0);
  int taken = 0;
  while (KeyWaiting()) {
    EXPECT_EQ(GetKey(), 'A' + taken);
    ++taken;
  }
  EXPECT_EQ(taken, KeyBufferSize);
}

TEST_F(HeadlessTest, GamePassesAndWaitsAdvanceTheVirtualClock) {
  HeadlessSetStartTime(23, 59, 59);
  for (int i = 0; i < 1000; ++i) PaceGamePass();
  // 1000 passes make 55000 microseconds, 55 for each pass.
  EXPECT_EQ(HeadlessNow(), 55000);
  // 55 ms + 945 ms is exactly one second, which carries 23:59:59 over midnight to 0:00:00.
  WaitMilliseconds(945);
  ClockReading c = ReadClock();
  EXPECT_EQ(c.Hours, 0);
  EXPECT_EQ(c.Minutes, 0);
  EXPECT_EQ(c.Seconds, 0);
  HeadlessSetLimit(2);
  EXPECT_THROW(WaitMilliseconds(2000), ScriptEnded);
}

TEST_F(HeadlessTest, RandomNumbersAreRepeatableAndInRange) {
  auto sequence = [](uint32_t seed) {
    // The reset gives each run the same starting clock, so the seed alone can make the sequences
    // differ.
    HeadlessReset();
    HeadlessSetSeed(seed);
    SeedRandomFromClock();
    std::vector<int> v;
    for (int i = 0; i < 200; ++i) v.push_back(RandomBelow(29));
    return v;
  };
  std::vector<int> a = sequence(7), b = sequence(7), c = sequence(8);
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
  for (int v : a) {
    EXPECT_GE(v, 0);
    EXPECT_LT(v, 29);
  }
  EXPECT_EQ(RandomBelow(0), 0);
}

TEST_F(HeadlessTest, EndProgramUnwindsWithItsCode) {
  try {
    // The exit arrives as an exception, so FAIL is reached if the call returns.
    EndProgram(7);
    FAIL();
  } catch (const ProgramEnded& e) {
    EXPECT_EQ(e.Code, 7);
  }
}

TEST(RecordFiles, ErrorsCarryTheirRunTimeNumbers) {
  TempDir dir;
  RecordFile f;
  EXPECT_EQ(RecordFileOpen(f, dir.File("missing").c_str()), IoFileNotFound);
  EXPECT_EQ(RecordFileOpen(f, dir.File("no/such/dir").c_str()), IoFileNotFound);
  EXPECT_EQ(RecordFileOpen(f, (dir.File("plain") + "/x").c_str()), IoFileNotFound);
  // From here "plain" is a regular file, so the same path changes from file not found to path not
  // found; the check above must come first.
  WriteFileBytes(dir.File("plain"), {1, 2, 3});
  EXPECT_EQ(RecordFileOpen(f, (dir.File("plain") + "/x").c_str()), IoPathNotFound);
  mkdir(dir.File("adir").c_str(), 0755);
  EXPECT_EQ(RecordFileOpen(f, dir.File("adir").c_str()), IoAccessDenied);
  ASSERT_EQ(RecordFileOpen(f, dir.File("plain").c_str()), IoOk);
  uint8_t buf[17];
  // The file holds 3 bytes, so a 17-byte record comes up short. The handle stays open after the
  // error, and the first close still succeeds.
  EXPECT_EQ(RecordFileRead(f, buf, 17), IoReadError);
  EXPECT_EQ(RecordFileClose(f), IoOk);
  EXPECT_EQ(RecordFileClose(f), IoFileNotOpen);
  EXPECT_EQ(RecordFileWrite(f, buf, 17), IoFileNotOpen);
}

TEST(RecordFiles, ANewFileReplacesTheOldOnlyWhenFlushed) {
  TempDir dir;
  const std::string name = dir.File("table");
  WriteFileBytes(name, {9, 9, 9});
  RecordFile f;
  ASSERT_EQ(RecordFileOpen(f, name.c_str()), IoOk);
  ASSERT_EQ(RecordFileCreate(f, name.c_str()), IoOk);
  const uint8_t rec[4] = {1, 2, 3, 4};
  ASSERT_EQ(RecordFileWrite(f, rec, 4), IoOk);
  EXPECT_EQ(ReadFileBytes(name), (std::vector<uint8_t>{9, 9, 9}));
  ASSERT_EQ(RecordFileFlush(f), IoOk);
  EXPECT_EQ(ReadFileBytes(name), (std::vector<uint8_t>{1, 2, 3, 4}));
  ASSERT_EQ(RecordFileClose(f), IoOk);
  // An unflushed new file is dropped and leaves nothing behind.
  ASSERT_EQ(RecordFileCreate(f, name.c_str()), IoOk);
  ASSERT_EQ(RecordFileWrite(f, rec, 2), IoOk);
  ASSERT_EQ(RecordFileClose(f), IoOk);
  EXPECT_EQ(ReadFileBytes(name), (std::vector<uint8_t>{1, 2, 3, 4}));
  // The -A option lists dot files too, so a hidden temporary file would show up here.
  CommandResult ls = RunCommand("ls -A '" + dir.Path() + "'");
  EXPECT_EQ(ls.Output, "table\n");
}

TEST(RecordFiles, ALinkPlantedBesideTheFileIsNeverFollowed) {
  TempDir dir;
  const std::string name = dir.File("table");
  const std::string victim = dir.File("victim");
  WriteFileBytes(name, {1});
  WriteFileBytes(victim, {7, 7});
  // Whatever temporary name a save might pick, a link there is not written through.
  for (const char* suffix : {".new", ".tmp", ".new-XXXXXX"}) symlink(victim.c_str(), (name + suffix).c_str());
  RecordFile f;
  ASSERT_EQ(RecordFileCreate(f, name.c_str()), IoOk);
  const uint8_t rec[1] = {5};
  ASSERT_EQ(RecordFileWrite(f, rec, 1), IoOk);
  ASSERT_EQ(RecordFileFlush(f), IoOk);
  ASSERT_EQ(RecordFileClose(f), IoOk);
  EXPECT_EQ(ReadFileBytes(victim), (std::vector<uint8_t>{7, 7}));
  // The save must also succeed with those names already taken.
  EXPECT_EQ(ReadFileBytes(name), (std::vector<uint8_t>{5}));
}

TEST(ScriptLanguage, EveryCommandIsReadAndABadLineIsNamed) {
  std::string error;
  EXPECT_TRUE(
      LoadScript("# a comment\n\nseed 5\nstart 08:30:00\ndevice 1\nlimit 1000\n"
                 "wait 10\nkey Enter\nkey F10\nkey q\ntype Hi there\nsnap /dev/null\n",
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
  };
  // clang-format on
  for (const Case& c : bad) {
    // Cleared so that a message left from the previous case cannot satisfy the search.
    error.clear();
    EXPECT_FALSE(LoadScript(c.script, error)) << c.script;
    EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
  }
}

TEST(ScriptRunner, ABadLineIsRejectedWithItsNumber) {
  TempDir dir;
  // Spells "wait 1" and "jump": the valid first line shows that the reported number is counted,
  // not fixed at 1.
  WriteFileBytes(dir.File("bad.txt"), {'w', 'a', 'i', 't', ' ', '1', '\n', 'j', 'u', 'm', 'p', '\n'});
  CommandResult r = RunCommand("cd '" + dir.Path() + "' && " + ProgramCommand(ScriptRunner()) + " bad.txt");
  EXPECT_EQ(r.Code, 64);
  EXPECT_NE(r.Output.find("line 2"), std::string::npos) << r.Output;
}
