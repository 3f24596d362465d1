// Reading a small file whole on Windows. Names are UTF-8.
#include "platform/whole_file.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

WholeFile ReadWholeFile(const char* name, size_t limit, void*& data, size_t& size) {
  data = nullptr;
  size = 0;
  int n = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, name, -1, nullptr, 0);
  if (n <= 0) return WholeFile::Missing;
  std::wstring wide(size_t(n), L'\0');
  MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, name, -1, wide.data(), n);
  // A folder opens only with backup semantics, and is refused below; a
  // device or a pipe is refused before a byte is read, so nothing waits.
  HANDLE h = CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    DWORD e = GetLastError();
    return e == ERROR_FILE_NOT_FOUND || e == ERROR_PATH_NOT_FOUND ? WholeFile::Missing : WholeFile::Unreadable;
  }
  BY_HANDLE_FILE_INFORMATION about;
  WholeFile result = WholeFile::Read;
  if (GetFileType(h) != FILE_TYPE_DISK) {
    result = WholeFile::NotAFile;
  } else if (!GetFileInformationByHandle(h, &about)) {
    result = WholeFile::Unreadable;
  } else if (about.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
    result = WholeFile::NotAFile;
  } else {
    const uint64_t length = uint64_t(about.nFileSizeHigh) << 32 | about.nFileSizeLow;
    if (length == 0) {
      result = WholeFile::Empty;
    } else if (length > limit) {
      result = WholeFile::TooLarge;
    } else if (!(data = std::malloc(size_t(length)))) {
      result = WholeFile::OutOfMemory;
    } else {
      auto* bytes = static_cast<char*>(data);
      while (size < length) {
        DWORD got = 0;
        DWORD want = DWORD(std::min<uint64_t>(length - size, 1u << 30));
        if (!ReadFile(h, bytes + size, want, &got, nullptr) || got == 0) break;
        size += got;
      }
      // A file that shrank while it was read is not what was asked for.
      if (size != length) result = WholeFile::Unreadable;
    }
  }
  CloseHandle(h);
  if (result != WholeFile::Read) {
    std::free(data);
    data = nullptr;
    size = 0;
  }
  return result;
}
