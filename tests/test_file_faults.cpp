// The way out and file failures at any moment of a run: the exit code, the
// text mode back, the music stopped, and a high-score file never torn.
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include "platform/headless/headless.h"
#include "shell/program.h"
#include "support.h"

namespace {

// Ten entries that any game beats (scores of -1), so every lost game asks
// for a name.
std::vector<uint8_t> BeatableTable() {
  std::vector<uint8_t> t = BlankHighScoreFile();
  for (int i = 0; i < 10; ++i) std::memset(&t[size_t(17 * i + 8)], 0xFF, 4);
  return t;
}

// The old table, or the old table with one new entry in place 1.
bool WholeTable(const std::vector<uint8_t>& now, const std::vector<uint8_t>& old) {
  if (now == old) return true;
  if (now.size() != 170) return false;
  return std::equal(old.begin(), old.begin() + 153, now.begin() + 17) && now[0] == old[0];
}

struct RunResult {
  int Code = -1;
  bool TextMode = false;
  bool MusicStopped = false;
};

// A whole run: the title, START, a game lost by dropping, a name, the table.
RunResult PlayAndClose(const TempDir& dir, int64_t closeAtMs, void (*midway)(const TempDir&) = nullptr) {
  HeadlessReset();
  HeadlessSetSeed(99);
  HeadlessQueueKey(1000000, 13, 28);
  HeadlessQueueKey(1600000, 13, 28);
  for (int i = 0; i < 40; ++i) HeadlessQueueKey(5000000 + i * 150000, '2', 0);
  HeadlessQueueKey(20000000, 'a', 0);
  HeadlessQueueKey(20500000, 'b', 0);
  HeadlessQueueKey(21000000, 13, 28);
  HeadlessQueueKey(23000000, 27, 1);
  if (closeAtMs >= 0) HeadlessQueueClose(closeAtMs * 1000);
  HeadlessSetLimit(30000);
  char previous[4096];
  RunResult r;
  if (!getcwd(previous, sizeof previous) || chdir(dir.Path().c_str()) != 0) return r;
  try {
    RunStartUp();
    if (midway) midway(dir);
    for (;;) RunMainCyclePass();
  } catch (const ProgramEnded& e) {
    r.Code = e.Code;
  } catch (const ScriptEnded&) {
    r.Code = -2;
  }
  r.TextMode = HeadlessVideoMode() == TextMode;
  r.MusicStopped = !HeadlessAudioIsOpen();
  if (chdir(previous) != 0) r.Code = -3;
  return r;
}

void PrepareFolder(const TempDir& dir) {
  WriteFileBytes(dir.File("his.dat"), BeatableTable());
  WriteFileBytes(dir.File("endless.mod"), ReadFileBytes(std::string(BLOCKWELL_BINARY_DIR) + "/endless.mod"));
}

}  // namespace

TEST(WayOut, ClosingTheWindowAtAnyMomentEndsWithOneAndLeavesAWholeTable) {
  TempDir dir;
  PrepareFolder(dir);
  // The run itself, without a close: it must reach the saved table.
  RunResult whole = PlayAndClose(dir, -1);
  ASSERT_EQ(whole.Code, -2);
  std::vector<uint8_t> saved = ReadFileBytes(dir.File("his.dat"));
  ASSERT_NE(saved, BeatableTable()) << "the game was not lost and saved";
  // Every quarter second across the title, the menu, the game screen, the
  // game, the fill, the curtain, the name entry and the table.
  int before = 0, after = 0;
  for (int64_t t = 0; t <= 24000; t += 250) {
    PrepareFolder(dir);
    RunResult r = PlayAndClose(dir, t);
    EXPECT_EQ(r.Code, 1) << "closed at " << t << " ms";
    EXPECT_TRUE(r.TextMode) << t;
    EXPECT_TRUE(r.MusicStopped) << t;
    std::vector<uint8_t> now = ReadFileBytes(dir.File("his.dat"));
    EXPECT_TRUE(WholeTable(now, BeatableTable())) << t;
    (now == BeatableTable() ? before : after) += 1;
  }
  EXPECT_GT(before, 10);
  EXPECT_GT(after, 3);
  CommandResult ls = RunCommand("ls -A '" + dir.Path() + "'");
  EXPECT_EQ(ls.Output, "endless.mod\nhis.dat\n");
}

TEST(WayOut, ClosingDuringTheNameEntrySavesTheLettersTypedSoFar) {
  struct Case {
    int64_t closeAtMs;
    const char* name;
  } cases[] = {{20250, "A]]]]]]"}, {20750, "AB]]]]]"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.closeAtMs);
    TempDir dir;
    PrepareFolder(dir);
    RunResult r = PlayAndClose(dir, c.closeAtMs);
    EXPECT_EQ(r.Code, 1);
    EXPECT_TRUE(r.TextMode);
    EXPECT_TRUE(r.MusicStopped);
    std::vector<uint8_t> now = ReadFileBytes(dir.File("his.dat"));
    ASSERT_EQ(now.size(), 170u);
    EXPECT_EQ(std::string(now.begin() + 1, now.begin() + 8), c.name);
    EXPECT_TRUE(WholeTable(now, BeatableTable()));
    CommandResult ls = RunCommand("ls -A '" + dir.Path() + "'");
    EXPECT_EQ(ls.Output, "endless.mod\nhis.dat\n");
  }
}

TEST(FileFaults, ATableThatCannotBeReplacedEndsTheSaveWithItsNumber) {
  TempDir dir;
  PrepareFolder(dir);
  // After start-up the table becomes a directory: the save cannot put the
  // new table in its place.
  RunResult r = PlayAndClose(dir, -1, [](const TempDir& d) {
    unlink(d.File("his.dat").c_str());
    mkdir(d.File("his.dat").c_str(), 0755);
  });
  EXPECT_EQ(r.Code, 5);
  EXPECT_TRUE(r.TextMode);
  EXPECT_TRUE(r.MusicStopped);
  CommandResult ls = RunCommand("ls -A '" + dir.Path() + "'");
  EXPECT_EQ(ls.Output, "endless.mod\nhis.dat\n");
}

TEST(FileFaults, ATableRemovedDuringTheRunIsWrittenAnew) {
  TempDir dir;
  PrepareFolder(dir);
  RunResult r = PlayAndClose(dir, -1, [](const TempDir& d) { unlink(d.File("his.dat").c_str()); });
  EXPECT_EQ(r.Code, -2);
  EXPECT_EQ(ReadFileBytes(dir.File("his.dat")).size(), 170u);
}
