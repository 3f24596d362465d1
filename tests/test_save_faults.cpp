// A save killed at any moment leaves the whole old table or the whole new
// one, never a torn file.
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <random>

#include "platform/platform.h"
#include "support.h"

namespace {

std::vector<uint8_t> Table(uint8_t fill) { return std::vector<uint8_t>(170, fill); }

// Saves the two tables in turn, for ever, the way the game saves: ten
// 17-byte records to a new file, flushed and put in place, then closed.
[[noreturn]] void SaveForEver(const std::string& name) {
  const std::vector<uint8_t> tables[2] = {Table(0x11), Table(0x22)};
  RecordFile f;
  for (int turn = 0;; turn ^= 1) {
    if (RecordFileCreate(f, name.c_str()) != IoOk) _exit(3);
    for (int k = 0; k < 10; ++k)
      if (RecordFileWrite(f, tables[turn].data() + 17 * k, 17) != IoOk) _exit(4);
    if (RecordFileFlush(f) != IoOk) _exit(5);
    if (RecordFileClose(f) != IoOk) _exit(6);
  }
}

}  // namespace

TEST(SaveFaults, AKilledSaveNeverTearsTheTable) {
  TempDir dir;
  const std::string name = dir.File("his.dat");
  WriteFileBytes(name, Table(0x11));
  std::mt19937 random(1222);
  int kills = 0;
  for (int i = 0; i < 1000; ++i) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) SaveForEver(name);
    // Let it run somewhere between nothing and a few saves.
    struct timespec pause {
      0, long(random() % 3000) * 1000
    };
    nanosleep(&pause, nullptr);
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    kills += WIFSIGNALED(status);
    std::vector<uint8_t> now = ReadFileBytes(name);
    ASSERT_TRUE(now == Table(0x11) || now == Table(0x22)) << "torn after kill " << i << ": " << now.size() << " bytes";
  }
  EXPECT_GT(kills, 900);
}
