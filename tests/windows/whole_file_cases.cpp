// The Windows whole-file writes in the cases that matter to the replays,
// the pictures and the state file: a name given only where none is (the
// rename that never replaces), a plain file replaced, a folder never
// written over, the system's reason for a failure, and the leftovers of
// killed writes removed by their patterns and age only.
//
//   whole-file-cases     every case, in the current folder (empty)
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/whole_file.h"

namespace {

int Failures = 0;

void Check(bool ok, const std::string& what) {
  std::printf("%s: %s\n", ok ? "ok" : "FAIL", what.c_str());
  if (!ok) ++Failures;
}

std::string Contents(const char* name) {
  void* data = nullptr;
  size_t size = 0;
  if (ReadWholeFile(name, 1 << 20, data, size) != WholeFile::Read) return "(none)";
  std::string text(static_cast<const char*>(data), size);
  std::free(data);
  return text;
}

void Put(const char* name, const char* text) {
  std::string why;
  if (WriteWholeFile(name, text, std::strlen(text), true, why) != FileWrite::Written)
    std::printf("put %s: %s\n", name, why.c_str());
}

// The names of the folder that hold ".new-": what a write left beside it.
int NewFilesIn(const char* folder) {
  WIN32_FIND_DATAA entry;
  HANDLE search = FindFirstFileA((std::string(folder) + "\\*.new-*").c_str(), &entry);
  if (search == INVALID_HANDLE_VALUE) return 0;
  int n = 0;
  do ++n;
  while (FindNextFileA(search, &entry));
  FindClose(search);
  return n;
}

void Aged(const char* name, int minutes) {
  HANDLE h =
      CreateFileA(name, FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
  FILETIME now;
  GetSystemTimeAsFileTime(&now);
  ULARGE_INTEGER t;
  t.LowPart = now.dwLowDateTime;
  t.HighPart = now.dwHighDateTime;
  t.QuadPart -= uint64_t(minutes) * 60 * 10000000;
  FILETIME then{t.LowPart, t.HighPart};
  SetFileTime(h, nullptr, nullptr, &then);
  CloseHandle(h);
}

bool IsReplay(const char* name) {
  const size_t n = std::strlen(name);
  return n > 9 && std::strcmp(name + n - 9, ".bwreplay") == 0;
}

void NamesNeverTakenTwice() {
  std::string why;
  Check(WriteNewWholeFile("one.bwreplay", "first", 5, why) == FileWrite::Written, "a free name is taken");
  Check(WriteNewWholeFile("one.bwreplay", "second", 6, why) == FileWrite::Exists, "a taken name is refused");
  Check(Contents("one.bwreplay") == "first", "the file there stays as it was: " + Contents("one.bwreplay"));
  Check(WriteWholeFile("one.ini", "made", 4, false, why) == FileWrite::Written &&
            WriteWholeFile("one.ini", "again", 5, false, why) == FileWrite::Exists && Contents("one.ini") == "made",
        "a file made once is never written again");
  Check(NewFilesIn(".") == 0, "no new file left beside them");
}

void OnlyPlainFilesReplaced() {
  std::string why;
  Put("state.txt", "old");
  Check(WriteWholeFile("state.txt", "new", 3, true, why) == FileWrite::Written && Contents("state.txt") == "new",
        "a plain file is replaced");
  CreateDirectoryA("folder.png", nullptr);
  Check(WriteWholeFile("folder.png", "png", 3, true, why) == FileWrite::Failed && why == "a folder stands there",
        "a folder is refused: " + why);
  const DWORD a = GetFileAttributesA("folder.png");
  Check(a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY), "the folder stays");
  Check(WriteNewWholeFile("no-such-folder\\x.bwreplay", "x", 1, why) == FileWrite::Failed && !why.empty(),
        "a write into no folder says why: " + why);
  Check(NewFilesIn(".") == 0, "no new file left after the failures");
}

void LeftoversByPatternAndAge() {
  CreateDirectoryA("replays", nullptr);
  const struct {
    const char* Name;
    int Minutes;
    bool Removed;
  } cases[] = {
      {"replays\\a.bwreplay.new-1234", 10, true},     // a whole-file write's, of process 1234
      {"replays\\b.bwreplay.new-0abc12", 10, true},   // the record files' tag
      {"replays\\c.bwreplay.new-77", 1, false},       // young: a write under way
      {"replays\\notes.txt.new-1234", 10, false},     // another name
      {"replays\\d.bwreplay.new-xyz", 10, false},     // another pattern
      {"replays\\e.bwreplay.new-0ABC12", 10, false},  // not the tag's letters
      {"replays\\f.bwreplay", 10, false},             // a replay itself
  };
  for (const auto& c : cases) {
    Put(c.Name, "x");
    Aged(c.Name, c.Minutes);
  }
  RemoveLeftoverNewFiles("replays", IsReplay);
  for (const auto& c : cases) {
    const bool gone = GetFileAttributesA(c.Name) == INVALID_FILE_ATTRIBUTES;
    Check(gone == c.Removed, std::string(c.Name) + (c.Removed ? " removed" : " kept"));
  }
  Put("blockwell.state.new-4321", "x");
  Aged("blockwell.state.new-4321", 10);
  Put("blockwell.ini.new-4321", "x");
  Aged("blockwell.ini.new-4321", 10);
  RemoveLeftoversOf("blockwell.state");
  Check(GetFileAttributesA("blockwell.state.new-4321") == INVALID_FILE_ATTRIBUTES, "the state file's leftover removed");
  Check(GetFileAttributesA("blockwell.ini.new-4321") != INVALID_FILE_ATTRIBUTES, "another file's kept");
}

}  // namespace

int main() {
  NamesNeverTakenTwice();
  OnlyPlainFilesReplaced();
  LeftoversByPatternAndAge();
  std::printf("%d failures\n", Failures);
  return Failures ? 1 : 0;
}
