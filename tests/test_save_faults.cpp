// A save killed at any moment leaves the whole old table or the whole new
// one, never a torn file: over both ways a save can go.
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <set>

#include "platform/platform.h"
#include "support.h"

namespace {

std::vector<uint8_t> Table(uint8_t fill) { return std::vector<uint8_t>(170, fill); }

// Saves the two tables in turn, for ever, the way the game saves: the file
// opened once, then each time locked and read again, ten 17-byte records
// written, flushed and put in place, closed. A byte on READY says that the
// first save begins.
[[noreturn]] void SaveForEver(const std::string& name, int ready) {
  const std::vector<uint8_t> tables[2] = {Table(0x11), Table(0x22)};
  RecordFile f;
  if (RecordFileOpen(f, name.c_str()) != IoOk) _exit(2);
  if (write(ready, "s", 1) != 1) _exit(9);
  uint8_t record[17];
  for (int turn = 0;; turn ^= 1) {
    if (RecordFileLock(f) != IoOk) _exit(3);
    for (int k = 0; k < 10; ++k)
      if (RecordFileRead(f, record, 17) != IoOk) _exit(4);
    if (RecordFileCreate(f, name.c_str()) != IoOk) _exit(5);
    for (int k = 0; k < 10; ++k)
      if (RecordFileWrite(f, tables[turn].data() + 17 * k, 17) != IoOk) _exit(6);
    if (RecordFileFlush(f) != IoOk) _exit(7);
    if (RecordFileClose(f) != IoOk) _exit(8);
  }
}

}  // namespace

TEST(SaveFaults, AKilledSaveNeverTearsTheTable) {
  // A second hard link makes every save rewrite the file in place.
  for (bool inPlace : {false, true}) {
    SCOPED_TRACE(inPlace ? "in place" : "renamed");
    TempDir dir;
    const std::string name = dir.File("his.dat");
    const std::string twin = dir.File("twin.dat");
    WriteFileBytes(name, Table(0x11));
    if (inPlace) {
      ASSERT_EQ(link(name.c_str(), twin.c_str()), 0);
    }
    struct stat before {};
    ASSERT_EQ(stat(name.c_str(), &before), 0);
    std::mt19937 random(1222);
    int kills = 0;
    // The table's inode after each kill. Freed inode numbers come back, so
    // a rename is seen as more than one number over the run, not as a
    // number other than the first at its end.
    std::set<ino_t> inodes;
    for (int i = 0; i < 1000; ++i) {
      int ready[2];
      ASSERT_EQ(pipe(ready), 0);
      pid_t child = fork();
      ASSERT_GE(child, 0);
      if (child == 0) {
        close(ready[0]);
        SaveForEver(name, ready[1]);
      }
      close(ready[1]);
      // Let it run somewhere between nothing and a few saves, counted from
      // its first save: the child's start alone may take longer than that
      // (under an emulator several times over).
      char began = 0;
      const bool saving = read(ready[0], &began, 1) == 1;
      close(ready[0]);
      struct timespec pause {
        0, long(random() % 3000) * 1000
      };
      if (saving) nanosleep(&pause, nullptr);
      kill(child, SIGKILL);
      int status = 0;
      waitpid(child, &status, 0);
      kills += WIFSIGNALED(status);
      ASSERT_TRUE(WIFSIGNALED(status)) << "the saves stopped with " << WEXITSTATUS(status);
      std::vector<uint8_t> now = ReadFileBytes(name);
      ASSERT_TRUE(now == Table(0x11) || now == Table(0x22))
          << "torn after kill " << i << ": " << now.size() << " bytes";
      if (inPlace) {
        ASSERT_EQ(ReadFileBytes(twin), now) << "after kill " << i;
      }
      struct stat st {};
      ASSERT_EQ(stat(name.c_str(), &st), 0);
      inodes.insert(st.st_ino);
    }
    EXPECT_GT(kills, 900);
    if (inPlace) {
      EXPECT_EQ(inodes, std::set<ino_t>{before.st_ino}) << "rewritten in place";
    } else {
      EXPECT_GT(inodes.size(), 1u) << "replaced by a rename";
    }
    // What the killed saves left is gone at the next opening.
    RecordFile f;
    ASSERT_EQ(RecordFileOpen(f, name.c_str()), IoOk);
    RecordFileClose(f);
    size_t files = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir.Path())) files += !e.path().empty();
    EXPECT_EQ(files, inPlace ? 2u : 1u);
  }
}
