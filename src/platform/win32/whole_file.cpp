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

// The system's own words for an error, in UTF-8 and on one line.
std::string SystemText(DWORD e) {
  wchar_t* text = nullptr;
  const DWORD n = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                     FORMAT_MESSAGE_IGNORE_INSERTS | FORMAT_MESSAGE_MAX_WIDTH_MASK,
                                 nullptr, e, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::string said;
  if (n > 0 && text) {
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, text, int(n), nullptr, 0, nullptr, nullptr);
    if (bytes > 0) {
      said.resize(size_t(bytes));
      WideCharToMultiByte(CP_UTF8, 0, text, int(n), said.data(), bytes, nullptr, nullptr);
    }
  }
  if (text) LocalFree(text);
  while (!said.empty() && (said.back() == ' ' || said.back() == '.' || said.back() == '\r' || said.back() == '\n'))
    said.pop_back();
  return said.empty() ? "Windows error " + std::to_string(e) : said + " (Windows error " + std::to_string(e) + ")";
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
    default: return SystemText(e);
  }
}

// A leftover is older than any write still under way in another copy.
constexpr uint64_t LeftoverSeconds = 5 * 60;

// What stands at a name that only a plain file may be replaced at; empty
// for a plain file or nothing.
std::string NoPlainFile(const std::wstring& name) {
  const DWORD attributes = GetFileAttributesW(name.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return "";
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) return "a folder stands there";
  // Asked with no access at all, so that nothing is read or waited for.
  HANDLE h = CreateFileW(name.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h == INVALID_HANDLE_VALUE) return "";
  const DWORD type = GetFileType(h);
  CloseHandle(h);
  return type == FILE_TYPE_DISK ? "" : "a device stands there";
}

// The new file beside name, named for this process so that two copies of
// the game never write the same one.
std::wstring NewFileName(const std::wstring& name) { return name + L".new-" + std::to_wstring(GetCurrentProcessId()); }

std::string Narrow(const wchar_t* wide) {
  const int n = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
  if (n <= 0) return {};
  std::string text(size_t(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide, -1, text.data(), n, nullptr, nullptr);
  text.resize(size_t(n - 1));
  return text;
}

// The name a new file of a killed write was for: NAME.new-PID (the whole
// files') or NAME.new-%06x (the table's); empty for any other name.
std::string LeftoverFor(const std::string& entry) {
  const size_t mark = entry.rfind(".new-");
  if (mark == std::string::npos || mark == 0) return {};
  const std::string tag = entry.substr(mark + 5);
  if (tag.empty() || tag.size() > 10) return {};
  const bool digits = tag.find_first_not_of("0123456789") == std::string::npos;
  const bool hex = tag.size() == 6 && tag.find_first_not_of("0123456789abcdef") == std::string::npos;
  return digits || hex ? entry.substr(0, mark) : std::string();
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
  if (!replace) return WriteNewWholeFile(name, data, size, why);
  why = NoPlainFile(wide);
  if (!why.empty()) return FileWrite::Failed;
  const std::wstring temp = NewFileName(wide);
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

FileWrite WriteNewWholeFile(const char* name, const void* data, size_t size, std::string& why) {
  why.clear();
  const std::wstring wide = Wide(name);
  if (wide.empty()) {
    why = "not a name Windows takes";
    return FileWrite::Failed;
  }
  const std::wstring temp = NewFileName(wide);
  DeleteFileW(temp.c_str());
  if (!WriteNewFile(temp, data, size)) {
    why = LastErrorText();
    return FileWrite::Failed;
  }
  // Without MOVEFILE_REPLACE_EXISTING the name is given only where there
  // is none: a file another copy put there meanwhile stays.
  if (!MoveFileExW(temp.c_str(), wide.c_str(), MOVEFILE_WRITE_THROUGH)) {
    const DWORD e = GetLastError();
    DeleteFileW(temp.c_str());
    if (e == ERROR_ALREADY_EXISTS || e == ERROR_FILE_EXISTS) return FileWrite::Exists;
    SetLastError(e);
    why = LastErrorText();
    return FileWrite::Failed;
  }
  return FileWrite::Written;
}

void RemoveLeftoverNewFiles(const char* folder, bool (*own)(const char* name)) {
  const std::wstring base = Wide(folder);
  if (base.empty()) return;
  WIN32_FIND_DATAW entry;
  HANDLE search = FindFirstFileW((base + L"\\*").c_str(), &entry);
  if (search == INVALID_HANDLE_VALUE) return;
  FILETIME now;
  GetSystemTimeAsFileTime(&now);
  const uint64_t nowTicks = uint64_t(now.dwHighDateTime) << 32 | now.dwLowDateTime;
  do {
    if (entry.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) continue;
    const std::string finalName = LeftoverFor(Narrow(entry.cFileName));
    if (finalName.empty() || !own(finalName.c_str())) continue;
    const uint64_t written = uint64_t(entry.ftLastWriteTime.dwHighDateTime) << 32 | entry.ftLastWriteTime.dwLowDateTime;
    // File times count 100 ns.
    if (nowTicks < written || (nowTicks - written) / 10000000u < LeftoverSeconds) continue;
    DeleteFileW((base + L"\\" + entry.cFileName).c_str());
  } while (FindNextFileW(search, &entry));
  FindClose(search);
}

namespace {
std::string LeftoversOf;
bool IsThatFile(const char* name) { return LeftoversOf == name; }
}  // namespace

void RemoveLeftoversOf(const char* file) {
  const std::string name = file;
  const size_t slash = name.find_last_of("/\\");
  const std::string folder = slash == std::string::npos ? "." : slash == 0 ? name.substr(0, 1) : name.substr(0, slash);
  LeftoversOf = slash == std::string::npos ? name : name.substr(slash + 1);
  if (!LeftoversOf.empty()) RemoveLeftoverNewFiles(folder.c_str(), IsThatFile);
  LeftoversOf.clear();
}
