// blockwell-soak [HOURS]: hours of random play (10 by default) through the
// main cycle on the headless platform. After every game the high-score file
// must be a whole 170-byte table, and the heap in use must not grow once the
// program has started.
#include <malloc.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "frontend/game_over.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "shell/program.h"

namespace {

// Keys a player presses in a game and at its edges. The menu's pointer keys
// (Up, Down, and H and P, which act as them) are left out, so the pointer
// stays on START and the run plays game after game instead of leaving.
void RandomKey(uint32_t r, uint8_t& ascii, uint8_t& scan) {
  static const uint8_t Plain[] = {13, 13, 13, 27, 32, '2', '4', '4', '5', '6', '6', '8', 's', 'a', 'b', 'e', 'k', 8};
  const uint32_t n = sizeof Plain;
  uint32_t k = r % (n + 2);
  if (k < n) {
    ascii = Plain[k];
    scan = 0;
  } else {
    ascii = 0;
    scan = k == n ? 75 : 77;  // Left, Right
  }
}

size_t HeapInUse() { return mallinfo2().uordblks; }

bool HighScoreFileWhole() {
  struct stat st;
  return stat("his.dat", &st) == 0 && S_ISREG(st.st_mode) && st.st_size == 170;
}

}  // namespace

int main(int argc, char** argv) {
  double hours = argc > 1 ? std::atof(argv[1]) : 10.0;
  const char* tmp = std::getenv("TMPDIR");
  std::string made = std::string(tmp && tmp[0] == '/' ? tmp : "/tmp") + "/blockwell-soak-XXXXXX";
  char* folder = mkdtemp(made.data());
  if (!folder || chdir(folder) != 0) return 2;
  // The build's blank table and music (which a cross build's own tools
  // could make here only under its emulator).
  std::string make =
      std::string("cp '") + BLOCKWELL_BINARY_DIR + "/his.dat' '" + BLOCKWELL_BINARY_DIR + "/endless.mod' .";
  if (std::system(make.c_str()) != 0) return 2;

  SetWayOut(LeaveProgram);
  HeadlessReset();
  HeadlessSetSeed(20261222);
  const int64_t end = int64_t(hours * 3600e6);
  uint32_t r = 12345;
  int keys = 0;
  for (int64_t at = 2000000; at < end; ++keys) {
    r = r * 1664525u + 1013904223u;
    at += 20000 + int64_t(r >> 8) % 400000;  // 20..420 ms apart
    uint8_t ascii, scan;
    RandomKey(r >> 3, ascii, scan);
    HeadlessQueueKey(at, ascii, scan);
  }
  HeadlessSetLimit(end / 1000);

  int games = 0, faults = 0;
  size_t heapAfterStart = 0, heapPeak = 0;
  try {
    RunStartUp();
    heapAfterStart = HeapInUse();
    for (;;) {
      RunMainCyclePass();
      ++games;
      size_t heap = HeapInUse();
      if (heap > heapPeak) heapPeak = heap;
      if (!HighScoreFileWhole()) {
        std::printf("game %d: his.dat is not a whole table\n", games);
        ++faults;
      }
    }
  } catch (const ProgramEnded& e) {
    std::printf("the program ended with code %d at %lld s\n", e.Code, (long long)(HeadlessNow() / 1000000));
    ++faults;
  } catch (const ScriptEnded&) {
  }
  if (heapPeak > heapAfterStart) {
    std::printf("the heap grew from %zu to %zu bytes after start-up\n", heapAfterStart, heapPeak);
    ++faults;
  }
  std::printf("soak: %.1f virtual hours, %d keys, %d games, heap %zu bytes after start-up, peak %zu\n", hours, keys,
              games, heapAfterStart, heapPeak);
  std::string clean = std::string("rm -rf '") + folder + "'";
  if (std::system(clean.c_str()) != 0) return 2;
  std::printf("%d passed, %d failed\n", faults ? 0 : 1, faults ? 1 : 0);
  return faults ? 1 : 0;
}
