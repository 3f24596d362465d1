/*
 * Gives fuzz targets a private working directory and fills it with input files. EnterScratchFolder
 * changes directory once per process, so it must run before WriteWholeFile, whose relative names
 * then land there. Failed setup or a short write aborts.
 */
#include "fuzz_support.h"

#include "frontend/game_over.h"
#include "platform/platform.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace {

char Scratch[4096];

// The scratch folder goes with the process; one that crashed leaves its
// folder in TMPDIR, which fuzz/run.sh points into a folder it removes.
void RemoveScratch() {
  std::error_code ignored;
  std::filesystem::remove_all(Scratch, ignored);
}

}  // namespace

void EnterScratchFolder() {
  static bool made = false;
  if (made) return;
  SetWayOut(LeaveProgram);
  const char* tmp = std::getenv("TMPDIR");
  const int n = std::snprintf(Scratch, sizeof Scratch, "%s/blockwell-fuzz-XXXXXX", tmp && *tmp ? tmp : "/tmp");
  // mkdtemp replaces the X's in place, so Scratch then holds the real path RemoveScratch deletes.
  if (n < 0 || size_t(n) >= sizeof Scratch || !mkdtemp(Scratch) || chdir(Scratch) != 0) std::abort();
  std::atexit(RemoveScratch);
  made = true;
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
    // Each 17-byte record is a length byte, seven ']' characters and nine zeros.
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
  // Remainders 0..19 pick Plain, 20..26 Extended, 27..31 pass b through: 52 gives 20, so ascii 0
  // and scan 72.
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
