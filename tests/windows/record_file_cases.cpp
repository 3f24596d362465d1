// The Windows record files in the cases that matter to the table: each
// error number of opening, a save by a new file, another game holding the
// table open, a table removed before the save, a killed save's leftovers,
// a table with two hard links (saved in place), a table behind a symbolic
// link, a short table, the save's lock between two programs, and a save on
// a full disk.
//
//   record-file-cases                 every case, in the current folder (empty)
//   record-file-cases full TABLE      a save of TABLE, on a full disk: 101
//   record-file-cases hold TABLE      (for the lock case) holds the save's
//                                     lock a while, then saves
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/files.h"
#include "table_files.h"

namespace {

int Failures = 0;

void Check(bool ok, const char* what) {
  std::printf("%s: %s\n", ok ? "ok" : "FAIL", what);
  if (!ok) ++Failures;
}

void CheckResult(int got, int expected, const char* what) {
  char line[200];
  std::snprintf(line, sizeof line, "%s: %d (expected %d)", what, got, expected);
  Check(got == expected, line);
}

std::vector<uint8_t> ReadOpened(RecordFile& file) {
  std::vector<uint8_t> table(170);
  if (RecordFileRead(file, table.data(), table.size()) != IoOk) table.clear();
  return table;
}

void OpeningErrors() {
  CreateDirectoryA("folder.dat", nullptr);
  WriteBytes("read-only.dat", Table(1));
  SetFileAttributesA("read-only.dat", FILE_ATTRIBUTE_READONLY);
  WriteBytes("held.dat", Table(1));
  // Another program with the table open and sharing nothing.
  HANDLE held = CreateFileA("held.dat", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  const struct {
    const char* name;
    int expected;
    const char* what;
  } cases[] = {
      {"missing.dat", IoFileNotFound, "no table"},
      {"no-such-folder\\his.dat", IoPathNotFound, "no such folder"},
      {"folder.dat", IoAccessDenied, "a folder"},
      {"read-only.dat", IoAccessDenied, "a read-only table"},
      {"held.dat", IoAccessDenied, "a table another program holds (sharing violation)"},
  };
  for (const auto& c : cases) {
    RecordFile file;
    CheckResult(RecordFileOpen(file, c.name), c.expected, c.what);
    Check(!RecordFileIsOpen(file), "nothing open after a failed open");
  }
  CloseHandle(held);
}

void SaveByANewFile() {
  WriteBytes("his.dat", Table(0xaa));
  RecordFile file;
  CheckResult(RecordFileOpen(file, "his.dat"), IoOk, "open");
  Check(ReadOpened(file) == Table(0xaa), "the table read");
  CheckResult(SaveTable(file, "his.dat", Table(0xbb)), IoOk, "save");
  Check(ReadBytes("his.dat") == Table(0xbb), "the new table in place after the flush");
  Check(RecordFileIsOpen(file), "still open after the flush");
  CheckResult(RecordFileClose(file), IoOk, "close");
  Check(!RecordFileIsOpen(file), "closed");
  CheckResult(RecordFileClose(file), IoFileNotOpen, "a second close");
  Check(!LeftoversBeside("his.dat"), "no new file left beside the table");

  // New contents never flushed are dropped; the old ones stay.
  CheckResult(RecordFileOpen(file, "his.dat"), IoOk, "open again");
  CheckResult(RecordFileCreate(file, "his.dat"), IoOk, "a save begun");
  CheckResult(RecordFileWrite(file, Table(0xcc).data(), 85), IoOk, "half a table");
  CheckResult(RecordFileClose(file), IoOk, "closed before the flush");
  Check(ReadBytes("his.dat") == Table(0xbb), "the old table after a save given up");
  Check(!LeftoversBeside("his.dat"), "the half-written file gone");
}

// A table removed by hand while the game ran, or never opened: the save
// writes it anew (the reads of the save fail, and the game keeps its own).
void TableGoneBeforeTheSave() {
  WriteBytes("gone.dat", Table(0x12));
  RecordFile file;
  CheckResult(RecordFileOpen(file, "gone.dat"), IoOk, "open a table then removed");
  DeleteFileA("gone.dat");
  CheckResult(RecordFileLock(file), IoOk, "the save of a table gone begins");
  std::vector<uint8_t> table(170);
  CheckResult(RecordFileRead(file, table.data(), table.size()), IoReadError, "nothing to read");
  CheckResult(RecordFileCreate(file, "gone.dat"), IoOk, "its new contents");
  CheckResult(RecordFileRead(file, table.data(), 17), IoFileNotOpen, "no reads while a save is under way");
  for (int k = 0; k < 10; ++k) RecordFileWrite(file, Table(0x13).data(), 17);
  CheckResult(RecordFileFlush(file), IoOk, "saved");
  RecordFileClose(file);
  Check(ReadBytes("gone.dat") == Table(0x13), "the table written anew");

  RecordFile never;
  CheckResult(RecordFileLock(never), IoOk, "the save of a table never opened begins");
  CheckResult(RecordFileCreate(never, "never.dat"), IoOk, "its new contents");
  for (int k = 0; k < 10; ++k) RecordFileWrite(never, Table(0x14).data(), 17);
  CheckResult(RecordFileFlush(never), IoOk, "saved");
  RecordFileClose(never);
  Check(ReadBytes("never.dat") == Table(0x14), "the table written");
}

void AnotherGameHoldsTheTable() {
  WriteBytes("shared.dat", Table(0x11));
  RecordFile first, second;
  CheckResult(RecordFileOpen(first, "shared.dat"), IoOk, "first game opens");
  CheckResult(RecordFileOpen(second, "shared.dat"), IoOk, "second game opens");
  CheckResult(SaveTable(second, "shared.dat", Table(0x22)), IoOk, "second game saves while the first has it open");
  RecordFileClose(second);
  CheckResult(RecordFileLock(first), IoOk, "first game's save begins");
  Check(ReadOpened(first) == Table(0x22), "the first game reads the second's table, as on the disk now");
  CheckResult(RecordFileCreate(first, "shared.dat"), IoOk, "first game's new table");
  for (int k = 0; k < 10; ++k) RecordFileWrite(first, Table(0x33).data(), 17);
  CheckResult(RecordFileFlush(first), IoOk, "first game's save");
  RecordFileClose(first);
  Check(ReadBytes("shared.dat") == Table(0x33), "the first game's table in place");
}

void LeftoversAreRemoved() {
  WriteBytes("left.dat", Table(0x44));
  WriteBytes("left.dat.new-0a1b2c", Table(0x55));
  WriteBytes("left.dat.other", Table(0x66));
  RecordFile file;
  CheckResult(RecordFileOpen(file, "left.dat"), IoOk, "open beside a killed save's file");
  Check(!LeftoversBeside("left.dat"), "the killed save's file removed");
  Check(ReadBytes("left.dat.other") == Table(0x66), "other files beside it kept");
  Check(ReadOpened(file) == Table(0x44), "the table as it was");
  RecordFileClose(file);
}

void HardLinkedTableInPlace() {
  WriteBytes("linked.dat", Table(0x77));
  if (!CreateHardLinkA("other-name.dat", "linked.dat", nullptr)) {
    std::printf("skipped: hard links (error %lu)\n", GetLastError());
    return;
  }
  RecordFile file;
  CheckResult(RecordFileOpen(file, "linked.dat"), IoOk, "open a table with two links");
  Check(file.InPlace, "saved in place");
  CheckResult(SaveTable(file, "linked.dat", Table(0x88)), IoOk, "save in place");
  RecordFileClose(file);
  Check(ReadBytes("linked.dat") == Table(0x88), "the new table under its name");
  Check(ReadBytes("other-name.dat") == Table(0x88), "the new table under its other link too");
  Check(!LeftoversBeside("linked.dat"), "no new file beside it");
}

// A symbolic link to the table: the save goes to the file it points to,
// and the link stays. (Wine makes no links itself: run.sh makes this one
// beforehand, a link of the system under it.)
void LinkedTable() {
  if (GetFileAttributesA("link.dat") == INVALID_FILE_ATTRIBUTES) {
    CreateDirectoryA("elsewhere", nullptr);
    WriteBytes("elsewhere\\target.dat", Table(0x61));
    if (!CreateSymbolicLinkA("link.dat", "elsewhere\\target.dat", 0) ||
        GetFileAttributesA("link.dat") == INVALID_FILE_ATTRIBUTES) {
      std::printf("skipped: symbolic links (error %lu)\n", GetLastError());
      return;
    }
  }
  RecordFile file;
  CheckResult(RecordFileOpen(file, "link.dat"), IoOk, "open through a link");
  Check(ReadOpened(file) == Table(0x61), "the target's table read");
  CheckResult(SaveTable(file, "link.dat", Table(0x62)), IoOk, "save through a link");
  RecordFileClose(file);
  Check(ReadBytes("elsewhere\\target.dat") == Table(0x62), "the new table in the file linked to");
  Check(ReadBytes("link.dat") == Table(0x62), "the new table through the link");
  Check(!LeftoversBeside("elsewhere\\target.dat") && !LeftoversBeside("link.dat"), "no new file left");
}

void ShortTable() {
  WriteBytes("short.dat", std::vector<uint8_t>(100, 1));
  RecordFile file;
  CheckResult(RecordFileOpen(file, "short.dat"), IoOk, "open a short table");
  std::vector<uint8_t> table(170);
  CheckResult(RecordFileRead(file, table.data(), table.size()), IoReadError, "read past its end");
  RecordFileClose(file);
}

// Another program holds the save's lock and saves a second and a half
// later; a save begun meanwhile waits for it and reads its table.
void TheLockHoldsOffAnotherSave(const char* self) {
  WriteBytes("locked.dat", Table(0x99));
  DeleteFileA("locked.dat.held");
  char command[600];
  std::snprintf(command, sizeof command, "\"%s\" hold locked.dat", self);
  PROCESS_INFORMATION holder{};
  if (!StartProgram(command, holder)) {
    Check(false, "the lock holder starts");
    return;
  }
  for (int i = 0; i < 300 && GetFileAttributesA("locked.dat.held") == INVALID_FILE_ATTRIBUTES; ++i) Sleep(50);
  Check(GetFileAttributesA("locked.dat.held") != INVALID_FILE_ATTRIBUTES, "the holder has the lock");
  RecordFile file;
  CheckResult(RecordFileOpen(file, "locked.dat"), IoOk, "open while another save is under way");
  CheckResult(RecordFileLock(file), IoOk, "the lock, once the other save is done");
  Check(ReadOpened(file) == Table(0xa5), "the table the other program saved");
  RecordFileClose(file);
  WaitForSingleObject(holder.hProcess, 10000);
  DWORD code = 1;
  GetExitCodeProcess(holder.hProcess, &code);
  Check(code == 0, "the holder's save succeeded");
  CloseHandle(holder.hProcess);
  CloseHandle(holder.hThread);
}

int HoldTheLock(const char* name) {
  RecordFile file;
  if (RecordFileOpen(file, name) != IoOk || RecordFileLock(file) != IoOk) return 2;
  WriteBytes((std::string(name) + ".held").c_str(), {});
  Sleep(1500);
  if (RecordFileCreate(file, name) != IoOk) return 3;
  for (int k = 0; k < 10; ++k) RecordFileWrite(file, Table(0xa5).data(), 17);
  if (RecordFileFlush(file) != IoOk) return 4;
  return RecordFileClose(file) == IoOk ? 0 : 5;
}

// The table's disk is full: the save ends with 101 and the old table stays.
void SaveOnAFullDisk(const char* name) {
  std::vector<uint8_t> before = ReadBytes(name);
  RecordFile file;
  CheckResult(RecordFileOpen(file, name), IoOk, "open on a full disk");
  int result = RecordFileLock(file);
  if (result == IoOk) result = RecordFileCreate(file, name);
  for (int k = 0; result == IoOk && k < 10; ++k) result = RecordFileWrite(file, Table(0x5a).data(), 17);
  if (result == IoOk) result = RecordFileFlush(file);
  CheckResult(result, IoWriteError, "a save on a full disk");
  RecordFileClose(file);
  Check(!before.empty() && ReadBytes(name) == before, "the old table whole");
  Check(!LeftoversBeside(name), "no new file left beside it");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "hold") == 0) return HoldTheLock(argv[2]);
  if (argc == 3 && std::strcmp(argv[1], "full") == 0) {
    SaveOnAFullDisk(argv[2]);
  } else {
    OpeningErrors();
    SaveByANewFile();
    AnotherGameHoldsTheTable();
    TableGoneBeforeTheSave();
    LeftoversAreRemoved();
    HardLinkedTableInPlace();
    LinkedTable();
    ShortTable();
    TheLockHoldsOffAnotherSave(argv[0]);
  }
  std::printf("%s\n", Failures == 0 ? "all passed" : "FAILED");
  return Failures == 0 ? 0 : 1;
}
