#include "fuzz_support.h"

#include "frontend/game_over.h"
#include "platform/platform.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

namespace {

std::string Scratch;

void RemoveScratch() {
  std::error_code ignored;
  std::filesystem::remove_all(Scratch, ignored);
}

}  // namespace

void EnterScratchFolder() {
  if (!Scratch.empty()) return;
  SetWayOut(LeaveProgram);
  // Under TMPDIR when it is set: fuzz/run.sh points it into a folder of its
  // own, which it removes at its end, whatever became of the targets.
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp && tmp[0] == '/' ? tmp : "/tmp") + "/blockwell-fuzz-XXXXXX";
  if (!mkdtemp(pattern.data()) || chdir(pattern.c_str()) != 0) std::abort();
  Scratch = pattern;
  std::atexit(RemoveScratch);
}

void WriteWholeFile(const char* name, const uint8_t* data, size_t size) {
  FILE* f = std::fopen(name, "wb");
  if (!f) std::abort();
  if (size && std::fwrite(data, 1, size, f) != size) std::abort();
  std::fclose(f);
}

void WriteBlankHighScores() {
  uint8_t table[170] = {};
  for (int i = 0; i < 10; ++i) {
    table[17 * i] = 7;
    for (int k = 1; k <= 7; ++k) table[17 * i + k] = ']';
  }
  WriteWholeFile("his.dat", table, sizeof table);
}

void KeyForByte(uint8_t b, uint8_t& ascii, uint8_t& scan) {
  static const uint8_t Plain[] = {13,  27,  32,  8,   '2', '4', '5', '6', '8', 's',
                                  'S', 'a', 'b', 'z', 'P', 'H', 'K', 'M', 'q', '9'};
  static const uint8_t Extended[] = {72, 80, 75, 77, 71, 79, 59};
  const int plain = int(sizeof Plain), extended = int(sizeof Extended);
  int k = b % 32;
  if (k < plain) {
    ascii = Plain[k];
    scan = 0;
  } else if (k < plain + extended) {
    ascii = 0;
    scan = Extended[k - plain];
  } else {
    ascii = b;  // any code at all
    scan = b;
  }
}
