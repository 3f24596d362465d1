// Folders on Windows: made, listed, a file removed. Names are UTF-8 in the
// program and wide for the system, as the record files' are.
#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/folders.h"

namespace {

// Gives an empty string for malformed UTF-8 as well as for an empty name, so callers test for
// empty. The count n includes the terminator: "abc" gives 4, cut back to 3 at the end.
std::wstring Wide(const char* utf8) {
  const int n = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8, -1, nullptr, 0);
  if (n <= 0) return std::wstring();
  std::wstring wide(size_t(n), L'\0');
  MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8, -1, wide.data(), n);
  wide.resize(size_t(n - 1));
  return wide;
}

}  // namespace

bool MakeFolder(const char* path) {
  const std::wstring wide = Wide(path);
  if (wide.empty()) return false;
  if (CreateDirectoryW(wide.c_str(), nullptr)) return true;
  // Creation also fails when the name is taken: a folder already there counts as success, a plain
  // file does not.
  const DWORD attributes = GetFileAttributesW(wide.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Returns how many names matched, which may exceed most: with 12 matches and room for 10, it
// returns 12 and fills 10, the first ones the system gave, sorted only afterwards.
int ListFolder(const char* folder, const char* suffix, char (*names)[FileNameRoom], int most) {
  const std::wstring pattern = Wide(folder) + L"\\*";
  WIN32_FIND_DATAW entry;
  HANDLE search = FindFirstFileW(pattern.c_str(), &entry);
  if (search == INVALID_HANDLE_VALUE) return 0;
  const size_t suffixLength = std::strlen(suffix);
  int found = 0;
  do {
    if (entry.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) continue;
    char name[FileNameRoom];
    const int n = WideCharToMultiByte(CP_UTF8, 0, entry.cFileName, -1, name, int(sizeof name), nullptr, nullptr);
    // A name too long for the buffer converts to 0 and is left out, uncounted.
    if (n <= 0) continue;
    const size_t length = size_t(n - 1);
    // A name that is nothing but the suffix is passed over.
    if (length <= suffixLength || std::strcmp(name + length - suffixLength, suffix) != 0) continue;
    if (found < most) std::memcpy(names[found], name, length + 1);
    ++found;
  } while (FindNextFileW(search, &entry));
  FindClose(search);
  const int kept = found < most ? found : most;
  std::qsort(names, size_t(kept), sizeof names[0],
             [](const void* a, const void* b) { return std::strcmp(static_cast<const char*>(a), static_cast<const char*>(b)); });
  return found;
}

bool RemoveFile(const char* path) {
  const std::wstring wide = Wide(path);
  // A file already gone counts as removed; a missing folder on the way does not.
  return !wide.empty() && (DeleteFileW(wide.c_str()) || GetLastError() == ERROR_FILE_NOT_FOUND);
}
