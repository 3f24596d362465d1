// A save killed at any moment leaves the whole old table or the whole new
// one, never a torn file: a second copy of this program saves two tables in
// turn for ever, and is ended (TerminateProcess, as Task Manager ends a
// program) at a random moment, again and again.
//
//   record-file-kills TABLE COUNT
//   record-file-kills save-for-ever TABLE    (the saving copy; run alone, it
//                                            prints a line after each save)
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>

#include "platform/files.h"
#include "table_files.h"

namespace {

[[noreturn]] void SaveForEver(const char* name) {
  const std::vector<uint8_t> tables[2] = {Table(0x11), Table(0x22)};
  // Started by a test outside wine, it says after each save that it has
  // saved, so that the test knows it was killed in the middle of its saves.
  HANDLE started = OpenEventA(EVENT_MODIFY_STATE, FALSE, "blockwell-saver-started");
  const bool alone = started == nullptr;
  for (int turn = 0;; turn ^= 1) {
    RecordFile file;
    if (RecordFileOpen(file, name) != IoOk) ExitProcess(3);
    if (SaveTable(file, name, tables[turn]) != IoOk) ExitProcess(4);
    if (RecordFileClose(file) != IoOk) ExitProcess(5);
    if (alone) {
      std::printf("saved\n");
      std::fflush(stdout);
    }
    if (started) {
      SetEvent(started);
      CloseHandle(started);
      started = nullptr;
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "save-for-ever") == 0) SaveForEver(argv[2]);
  if (argc != 3) {
    std::fprintf(stderr, "usage: record-file-kills TABLE COUNT\n");
    return 64;
  }
  const char* name = argv[1];
  const int count = std::atoi(argv[2]);
  WriteBytes(name, Table(0x11));
  HANDLE started = CreateEventA(nullptr, TRUE, FALSE, "blockwell-saver-started");
  std::mt19937 random(1222);
  char command[600];
  std::snprintf(command, sizeof command, "\"%s\" save-for-ever \"%s\"", argv[0], name);
  int killed = 0, torn = 0;
  for (int i = 0; i < count; ++i) {
    ResetEvent(started);
    PROCESS_INFORMATION saver{};
    if (!StartProgram(command, saver)) {
      std::printf("FAIL: the saving copy does not start\n");
      return 1;
    }
    // Once it has made its first save, somewhere within the next few.
    WaitForSingleObject(started, 10000);
    Sleep(DWORD(random() % 40));
    TerminateProcess(saver.hProcess, 9);
    WaitForSingleObject(saver.hProcess, INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(saver.hProcess, &code);
    killed += code == 9;
    if (code != 9) std::printf("the saving copy ended by itself with %lu\n", code);
    CloseHandle(saver.hProcess);
    CloseHandle(saver.hThread);
    std::vector<uint8_t> now = ReadBytes(name);
    if (now != Table(0x11) && now != Table(0x22)) {
      std::printf("FAIL: torn after kill %d: %zu bytes\n", i, now.size());
      ++torn;
    }
  }
  std::printf("%d of %d saves ended mid-way, %d torn tables\n", killed, count, torn);
  bool passed = torn == 0 && killed == count;
  std::printf("%s\n", passed ? "all passed" : "FAILED");
  return passed ? 0 : 1;
}
