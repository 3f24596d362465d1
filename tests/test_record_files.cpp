// The record files: their errors, a new table replacing the old only when
// flushed, and the table as players keep it: behind a link, shared by a
// group, in a folder they may not write, under two names, saved by two
// games at once.
// Each save runs the game's own save in a child process, as the player
// who owns it (the suite runs as root, who may write anything).
#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "display/screen.h"
#include "frontend/high_scores.h"
#include "game/counters.h"
#include "support.h"

namespace {

using Bytes = std::vector<uint8_t>;

constexpr gid_t GamesGroup = 60;  // Debian's "games"
constexpr uid_t Nobody = 65534;
constexpr gid_t NoGroup = 65534;

struct Player {
  uid_t Uid;  // 0: root
  gid_t Gid;
  std::vector<gid_t> Groups;
};
const Player Root{0, 0, {}};
const Player Stranger{Nobody, NoGroup, {}};
const Player GamesMember{Nobody, NoGroup, {GamesGroup}};

std::string NameOf(const Bytes& table, int i) {
  return std::string(table.begin() + 17 * (i - 1) + 1, table.begin() + 17 * (i - 1) + 8);
}

int32_t ScoreOf(const Bytes& table, int i) {
  int32_t s = 0;
  std::memcpy(&s, table.data() + 17 * (i - 1) + 8, 4);
  return s;
}

std::vector<std::string> FilesIn(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

ino_t InodeOf(const std::string& path) {
  struct stat st {};
  stat(path.c_str(), &st);
  return st.st_ino;
}

// One lost game in `folder` as `who`: the table read at start, a score, the
// name typed, the table saved and left with a key. With `ready` and `go`,
// the child says when its table is read and waits for the word to go on.
pid_t StartGame(const std::string& folder, const Player& who, int32_t score, const std::string& name, int ready = -1,
                int go = -1) {
  fflush(nullptr);
  pid_t pid = fork();
  if (pid != 0) return pid;
  if (who.Uid != 0) {
    if (setgroups(who.Groups.size(), who.Groups.data()) != 0 || setgid(who.Gid) != 0 || setuid(who.Uid) != 0)
      _exit(251);
  }
  if (chdir(folder.c_str()) != 0) _exit(252);
  int code = 0;
  try {
    HeadlessReset();
    LoadHighScores();
    if (ready >= 0) {
      char c = 'r';
      if (write(ready, &c, 1) != 1) _exit(253);
      if (read(go, &c, 1) != 1) _exit(254);
    }
    SetVideoMode(GraphicsMode);
    Score = int16_t(score);
    PlayTime = {1, 2};
    LinesCleared = 3;
    Level = 0;
    int64_t at = 0;
    for (char c : name) HeadlessQueueKey(at += 1000, uint8_t(c), 0);
    HeadlessQueueKey(at += 1000, 13, 28);
    HeadlessQueueKey(at += 1000, ' ', 57);
    EnterHighScore();
  } catch (const ProgramEnded& e) {
    code = e.Code;
  } catch (const ScriptEnded&) {
    code = 250;
  }
  _exit(code);
}

int Finish(pid_t pid) {
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// A scratch folder every player can walk through; the game runs in play/.
class SharedTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(chmod(dir_.Path().c_str(), 0755), 0);
    ASSERT_EQ(mkdir(Play().c_str(), 0755), 0);
  }

 public:
  std::string Play() const { return dir_.File("play"); }
  std::string Table() const { return dir_.File("play/his.dat"); }

 protected:
  TempDir dir_;
};

// The arrangements of the table; each game must land its entry in the
// file the player keeps, and keep what the arrangement is for.
struct Arrangement {
  const char* What;
  Player Who;
  void (*Prepare)(const SharedTableTest& t, const std::string& base);
  void (*Check)(const SharedTableTest& t, const std::string& base);
};

TEST_F(SharedTableTest, EverySetUpGetsTheScoreAndKeepsWhatItIsFor) {
  const Arrangement arrangements[] = {
      {"a link to a table in another folder", Root,
       [](const SharedTableTest& t, const std::string& base) {
         mkdir((base + "/shared").c_str(), 0755);
         WriteFileBytes(base + "/shared/his.dat", BlankHighScoreFile());
         symlink("../shared/his.dat", t.Table().c_str());
       },
       [](const SharedTableTest& t, const std::string& base) {
         char target[256] = {};
         EXPECT_EQ(readlink(t.Table().c_str(), target, sizeof target - 1), 17) << "the link stays";
         EXPECT_STREQ(target, "../shared/his.dat");
         EXPECT_EQ(NameOf(ReadFileBytes(base + "/shared/his.dat"), 1), "AB]]]]]");
         EXPECT_EQ(FilesIn(base + "/shared"), std::vector<std::string>{"his.dat"});
       }},
      {"mode 664 and group games, saved by one of the group", GamesMember,
       [](const SharedTableTest& t, const std::string&) {
         chown(t.Play().c_str(), 0, GamesGroup);
         chmod(t.Play().c_str(), 0775);
         WriteFileBytes(t.Table(), BlankHighScoreFile());
         chown(t.Table().c_str(), 0, GamesGroup);
         chmod(t.Table().c_str(), 0664);
       },
       [](const SharedTableTest& t, const std::string&) {
         struct stat st {};
         ASSERT_EQ(stat(t.Table().c_str(), &st), 0);
         EXPECT_EQ(st.st_mode & 07777, 0664u);
         EXPECT_EQ(st.st_gid, GamesGroup);
       }},
      {"mode 600", Root,
       [](const SharedTableTest& t, const std::string&) {
         WriteFileBytes(t.Table(), BlankHighScoreFile());
         chmod(t.Table().c_str(), 0600);
       },
       [](const SharedTableTest& t, const std::string&) {
         struct stat st {};
         ASSERT_EQ(stat(t.Table().c_str(), &st), 0);
         EXPECT_EQ(st.st_mode & 07777, 0600u);
       }},
      {"a folder the player may not write, the table writable", Stranger,
       [](const SharedTableTest& t, const std::string&) {
         WriteFileBytes(t.Table(), BlankHighScoreFile());
         chmod(t.Table().c_str(), 0666);
       },
       [](const SharedTableTest& t, const std::string&) {
         struct stat st {};
         ASSERT_EQ(stat(t.Table().c_str(), &st), 0);
         EXPECT_EQ(st.st_uid, 0u) << "rewritten in place: still root's file";
         EXPECT_EQ(st.st_mode & 07777, 0666u);
       }},
      {"a table with a second hard link", Root,
       [](const SharedTableTest& t, const std::string& base) {
         WriteFileBytes(t.Table(), BlankHighScoreFile());
         link(t.Table().c_str(), (base + "/twin.dat").c_str());
       },
       [](const SharedTableTest& t, const std::string& base) {
         EXPECT_EQ(ReadFileBytes(base + "/twin.dat"), ReadFileBytes(t.Table())) << "both names show the new table";
         EXPECT_EQ(InodeOf(base + "/twin.dat"), InodeOf(t.Table()));
       }},
  };
  for (const Arrangement& a : arrangements) {
    SCOPED_TRACE(a.What);
    std::filesystem::remove_all(Play());
    std::filesystem::remove_all(dir_.File("shared"));
    std::filesystem::remove(dir_.File("twin.dat"));
    ASSERT_EQ(mkdir(Play().c_str(), 0755), 0);
    a.Prepare(*this, dir_.Path());
    EXPECT_EQ(Finish(StartGame(Play(), a.Who, 500, "ab")), 0);
    Bytes table = ReadFileBytes(Table());
    ASSERT_EQ(table.size(), 170u);
    EXPECT_EQ(NameOf(table, 1), "AB]]]]]");
    EXPECT_EQ(ScoreOf(table, 1), 500);
    EXPECT_EQ(FilesIn(Play()), std::vector<std::string>{"his.dat"});
    a.Check(*this, dir_.Path());
  }
}

// Two games that both read the blank table, then save at the same moment:
// neither entry is lost, and whoever reads the file meanwhile finds a whole
// table. Over both ways of saving: renamed, and in place (a second link).
TEST_F(SharedTableTest, TwoGamesSavingAtOnceBothLand) {
  for (bool inPlace : {false, true}) {
    SCOPED_TRACE(inPlace ? "in place" : "renamed");
    std::filesystem::remove(dir_.File("twin.dat"));
    for (int round = 0; round < 100; ++round) {
      SCOPED_TRACE(round);
      std::filesystem::remove(Table());
      WriteFileBytes(Table(), BlankHighScoreFile());
      if (inPlace) {
        std::filesystem::remove(dir_.File("twin.dat"));
        ASSERT_EQ(link(Table().c_str(), dir_.File("twin.dat").c_str()), 0);
      }
      int ready[2], go[2];
      ASSERT_EQ(pipe(ready), 0);
      ASSERT_EQ(pipe(go), 0);
      const int32_t first = 100 + round, second = 1000 + round;
      pid_t a = StartGame(Play(), Root, first, "a", ready[1], go[0]);
      pid_t b = StartGame(Play(), Root, second, "b", ready[1], go[0]);
      close(ready[1]);
      close(go[0]);
      char got[2];
      ASSERT_EQ(read(ready[0], got, 1), 1);
      ASSERT_EQ(read(ready[0], got + 1, 1), 1);
      close(ready[0]);
      ASSERT_EQ(write(go[1], "gg", 2), 2);  // both go on
      close(go[1]);
      // Reads while the two save.
      int codeA = -1, codeB = -1;
      while (codeA < 0 || codeB < 0) {
        Bytes now = ReadFileBytes(Table());
        ASSERT_EQ(now.size(), 170u) << "a torn table";
        int status = 0;
        if (codeA < 0 && waitpid(a, &status, WNOHANG) == a) codeA = WIFEXITED(status) ? WEXITSTATUS(status) : 128;
        if (codeB < 0 && waitpid(b, &status, WNOHANG) == b) codeB = WIFEXITED(status) ? WEXITSTATUS(status) : 128;
      }
      EXPECT_EQ(codeA, 0);
      EXPECT_EQ(codeB, 0);
      Bytes table = ReadFileBytes(Table());
      ASSERT_EQ(table.size(), 170u);
      EXPECT_EQ(NameOf(table, 1), "B]]]]]]");
      EXPECT_EQ(ScoreOf(table, 1), second);
      EXPECT_EQ(NameOf(table, 2), "A]]]]]]");
      EXPECT_EQ(ScoreOf(table, 2), first);
      EXPECT_EQ(ScoreOf(table, 3), 0);
      if (inPlace) {
        EXPECT_EQ(ReadFileBytes(dir_.File("twin.dat")), table);
      }
      if (HasFailure()) return;
    }
  }
}

// The table shown after a save is the one written, entries of another
// game included.
TEST_F(SharedTableTest, TheTableShownIsTheOneWritten) {
  WriteFileBytes(Table(), BlankHighScoreFile());
  char here[4096];
  ASSERT_NE(getcwd(here, sizeof here), nullptr);
  ASSERT_EQ(chdir(Play().c_str()), 0);
  HeadlessReset();
  LoadHighScores();
  // Another game saves meanwhile.
  EXPECT_EQ(Finish(StartGame(Play(), Root, 900, "zed")), 0);
  SetVideoMode(GraphicsMode);
  Score = 300;
  for (char c : std::string("me")) HeadlessQueueKey(HeadlessNow() + 1000, uint8_t(c), 0);
  HeadlessQueueKey(HeadlessNow() + 5000, 13, 28);
  HeadlessQueueKey(HeadlessNow() + 9000, ' ', 57);
  EnterHighScore();
  Bytes table = ReadFileBytes("his.dat");
  EXPECT_EQ(NameOf(table, 1), "ZED]]]]");
  EXPECT_EQ(NameOf(table, 2), "ME]]]]]");
  for (int i = 1; i <= 10; ++i)
    EXPECT_TRUE(std::equal(table.begin() + 17 * (i - 1), table.begin() + 17 * i, HighScoreTable[i].Bytes)) << i;
  RecordFileClose(HighScoreFile);
  ASSERT_EQ(chdir(here), 0);
}

// New files of a save killed before its rename are removed at the next
// start; nothing else beside the table is touched.
TEST(RecordFiles, ATableOpenedRemovesWhatKilledSavesLeft) {
  TempDir dir;
  WriteFileBytes(dir.File("his.dat"), BlankHighScoreFile());
  for (const char* name : {"his.dat.new-Ab12Cd", "his.dat.new-zzzzzz"}) WriteFileBytes(dir.File(name), {1, 2});
  for (const char* name : {"his.dat.new-short", "his.dat.newer", "other.dat.new-Ab12Cd", "his.dat.new-Ab12Cd7"})
    WriteFileBytes(dir.File(name), {3});
  mkdir(dir.File("his.dat.new-Folder").c_str(), 0755);
  RecordFile f;
  ASSERT_EQ(RecordFileOpen(f, dir.File("his.dat").c_str()), IoOk);
  EXPECT_EQ(RecordFileClose(f), IoOk);
  EXPECT_EQ(FilesIn(dir.Path()),
            (std::vector<std::string>{"his.dat", "his.dat.new-Ab12Cd7", "his.dat.new-Folder", "his.dat.new-short",
                                      "his.dat.newer", "other.dat.new-Ab12Cd"}));
}

// A FIFO or a device where the table should be is refused at once, not
// waited on.
TEST(RecordFiles, ATableThatIsNoPlainFileIsRefusedWithoutWaiting) {
  TempDir dir;
  ASSERT_EQ(mkfifo(dir.File("his.dat").c_str(), 0666), 0);
  RecordFile f;
  EXPECT_EQ(RecordFileOpen(f, dir.File("his.dat").c_str()), IoAccessDenied);
  EXPECT_FALSE(RecordFileIsOpen(f));
}

TEST(RecordFiles, ErrorsCarryTheirRunTimeNumbers) {
  TempDir dir;
  RecordFile f;
  EXPECT_EQ(RecordFileOpen(f, dir.File("missing").c_str()), IoFileNotFound);
  EXPECT_EQ(RecordFileOpen(f, dir.File("no/such/dir").c_str()), IoFileNotFound);
  EXPECT_EQ(RecordFileOpen(f, (dir.File("plain") + "/x").c_str()), IoFileNotFound);
  WriteFileBytes(dir.File("plain"), {1, 2, 3});
  EXPECT_EQ(RecordFileOpen(f, (dir.File("plain") + "/x").c_str()), IoPathNotFound);
  mkdir(dir.File("adir").c_str(), 0755);
  EXPECT_EQ(RecordFileOpen(f, dir.File("adir").c_str()), IoAccessDenied);
  ASSERT_EQ(RecordFileOpen(f, dir.File("plain").c_str()), IoOk);
  uint8_t buf[17];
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
  EXPECT_EQ(ReadFileBytes(name), (std::vector<uint8_t>{5}));
}

}  // namespace
