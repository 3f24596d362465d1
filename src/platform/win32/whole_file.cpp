// Reading and writing a small file whole on Windows. Names are UTF-8.
#include "platform/whole_file.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

// A UTF-8 name as Windows takes it; empty when it is no UTF-8.
std::wstring Wide(const char* utf8) {
  const int n = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8, -1, nullptr, 0);
  if (n <= 0) return {};
  std::wstring wide(size_t(n), L'\0');
  MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8, -1, wide.data(), n);
  wide.resize(size_t(n - 1));
  return wide;
}

std::string LastErrorText() {
  const DWORD e = GetLastError();
  switch (e) {
    case ERROR_ACCESS_DENIED: return "access denied";
    case ERROR_PATH_NOT_FOUND: return "no such folder";
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return "the disk is full";
    case ERROR_WRITE_PROTECT: return "the disk is write-protected";
    case ERROR_SHARING_VIOLATION: return "another program holds the file";
    default: return "Windows error " + std::to_string(e);
  }
}

// Writes the bytes to a new file of that name and flushes them; false
// (GetLastError() saying why) when any of it fails.
bool WriteNewFile(const std::wstring& name, const void* data, size_t size) {
  HANDLE h = CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  const auto* bytes = static_cast<const char*>(data);
  size_t done = 0;
  bool written = true;
  while (written && done < size) {
    DWORD put = 0;
    const DWORD want = DWORD(std::min<size_t>(size - done, 1u << 30));
    written = WriteFile(h, bytes + done, want, &put, nullptr) && put > 0;
    done += put;
  }
  written = written && FlushFileBuffers(h);
  const DWORD e = GetLastError();
  CloseHandle(h);
  if (!written) {
    DeleteFileW(name.c_str());
    SetLastError(e);
  }
  return written;
}

}  // namespace

WholeFile ReadWholeFile(const char* name, size_t limit, void*& data, size_t& size) {
  data = nullptr;
  size = 0;
  const std::wstring wide = Wide(name);
  if (wide.empty()) return WholeFile::Missing;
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

FileWrite WriteWholeFile(const char* name, const void* data, size_t size, bool replace, std::string& why) {
  why.clear();
  const std::wstring wide = Wide(name);
  if (wide.empty()) {
    why = "not a name Windows takes";
    return FileWrite::Failed;
  }
  if (!replace) {
    if (WriteNewFile(wide, data, size)) return FileWrite::Written;
    if (GetLastError() == ERROR_FILE_EXISTS) return FileWrite::Exists;
    why = LastErrorText();
    return FileWrite::Failed;
  }
  // The new file beside it, named for this process so that two copies of
  // the game never write the same one.
  const std::wstring temp = wide + L".new-" + std::to_wstring(GetCurrentProcessId());
  DeleteFileW(temp.c_str());
  if (!WriteNewFile(temp, data, size)) {
    why = LastErrorText();
    return FileWrite::Failed;
  }
  if (!MoveFileExW(temp.c_str(), wide.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    why = LastErrorText();
    DeleteFileW(temp.c_str());
    return FileWrite::Failed;
  }
  return FileWrite::Written;
}
