// Record files on Windows. A save writes the new table to a file of its own
// beside the old one and moves it over the old one once it is whole and on
// the disk; where that would lose something (a folder that takes no new
// file, a table with more than one hard link) the table is rewritten in
// place instead. Names are UTF-8.
//
// Windows cannot move a file over one that any program holds open, so no
// handle of the table is kept between a read and a save: opening the table
// (and starting a save, which reads it again) takes its first bytes into
// Pending, and the reads are served from there. A second copy of the game
// that has the table open thus never stops this one's save. A handle is
// held only while a save is under way: of its new file, or of the table
// itself in place, when Pending gathers the new contents instead.
#include "platform/files.h"

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>

namespace {

// Every handle of ours lets others read, write, and move the file away:
// a game that has the table open must not stop another one's save.
constexpr DWORD ShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// INVALID_HANDLE_VALUE is -1 as a number, the closed value of RecordFile.
HANDLE AsHandle(intptr_t number) { return reinterpret_cast<HANDLE>(number); }
intptr_t AsNumber(HANDLE handle) { return reinterpret_cast<intptr_t>(handle); }
constexpr intptr_t Closed = -1;
// Open, with no handle held: the contents are in Pending. Windows never
// gives 0 for a handle of a file.
constexpr intptr_t Taken = 0;

std::wstring Wide(const char* utf8) {
  int n = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8, -1, nullptr, 0);
  if (n <= 0) return {};
  std::wstring wide(size_t(n), L'\0');
  MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8, -1, wide.data(), n);
  wide.resize(size_t(n - 1));
  return wide;
}

bool ToUtf8(const std::wstring& wide, char* to, size_t size) {
  int n = WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), -1, to, int(size), nullptr, nullptr);
  return n > 0;
}

// The run-time error number for a Win32 error of opening or creating a file.
int OpenError(DWORD e) {
  switch (e) {
    case ERROR_FILE_NOT_FOUND: return IoFileNotFound;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_BAD_NETPATH:
    case ERROR_FILENAME_EXCED_RANGE: return IoPathNotFound;
    case ERROR_TOO_MANY_OPEN_FILES: return IoTooManyFiles;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return IoWriteError;
    default: return IoAccessDenied;  // access denied, a sharing or lock violation, a write-protected disk ...
  }
}

// The run-time error number for a Win32 error of writing or moving a file.
int WriteError(DWORD e) {
  switch (e) {
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_WRITE_PROTECT: return IoAccessDenied;
    default: return IoWriteError;  // a full disk above all
  }
}

HANDLE OpenTable(const std::wstring& name) {
  return CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, ShareAll, nullptr, OPEN_EXISTING,
                     FILE_ATTRIBUTE_NORMAL, nullptr);
}

// The name as the player knows it: the system's "\\?\" prefix, which only
// long names need, left off.
std::wstring PlainName(const std::wstring& name) {
  if (name.size() < MAX_PATH && name.rfind(L"\\\\?\\UNC\\", 0) == 0) return L"\\" + name.substr(7);
  if (name.size() < MAX_PATH && name.rfind(L"\\\\?\\", 0) == 0 && name.size() > 6 && name[5] == L':')
    return name.substr(4);
  return name;
}

// The file a name stands for, in full: a symbolic link or junction on the
// way is followed, so that a save replaces the file it points to, not the
// link. A name of no file (yet) is made full with the current folder, so
// that a report says where it was looked for.
bool ResolveName(const char* name, char* resolved, size_t size) {
  std::wstring wide = Wide(name);
  if (wide.empty()) return false;
  wchar_t full[MAX_PATH * 4];
  HANDLE h = CreateFileW(wide.c_str(), 0, ShareAll, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h != INVALID_HANDLE_VALUE) {
    DWORD n = GetFinalPathNameByHandleW(h, full, DWORD(std::size(full)), FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    CloseHandle(h);
    if (n > 0 && n < std::size(full)) wide = PlainName(full);
  } else {
    DWORD n = GetFullPathNameW(wide.c_str(), DWORD(std::size(full)), full, nullptr);
    if (n > 0 && n < std::size(full)) wide = full;
  }
  return ToUtf8(wide, resolved, size);
}

// The folder part of a name, with its last separator ("" for none).
std::wstring FolderOf(const std::wstring& name) {
  size_t cut = name.find_last_of(L"\\/:");
  return cut == std::wstring::npos ? std::wstring() : name.substr(0, cut + 1);
}

// A new file beside the table, made exclusively: nothing already lying
// under that name is opened or overwritten.
HANDLE CreateNewFile(RecordFile& file, DWORD flags) {
  static unsigned counter = 0;
  for (int attempt = 0; attempt < 100; ++attempt) {
    unsigned tag = unsigned(GetCurrentProcessId()) * 7919u + unsigned(GetTickCount64()) + ++counter * 104729u;
    int n = std::snprintf(file.TempName, sizeof file.TempName, "%s.new-%06x", file.Name, tag & 0xffffffu);
    if (n < 0 || size_t(n) >= sizeof file.TempName) break;
    DWORD access = GENERIC_WRITE | ((flags & FILE_FLAG_DELETE_ON_CLOSE) ? DELETE : 0);
    HANDLE h = CreateFileW(Wide(file.TempName).c_str(), access, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL | flags,
                           nullptr);
    if (h != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS) {
      if (h == INVALID_HANDLE_VALUE) file.TempName[0] = 0;
      return h;
    }
  }
  file.TempName[0] = 0;
  SetLastError(ERROR_ACCESS_DENIED);
  return INVALID_HANDLE_VALUE;
}

// Whether the table's folder takes a new file: tried with one that goes
// again when it is closed.
bool FolderTakesNewFiles(RecordFile& file) {
  HANDLE probe = CreateNewFile(file, FILE_FLAG_DELETE_ON_CLOSE);
  file.TempName[0] = 0;
  if (probe != INVALID_HANDLE_VALUE) {
    CloseHandle(probe);
    return true;
  }
  DWORD e = GetLastError();
  return e != ERROR_ACCESS_DENIED && e != ERROR_WRITE_PROTECT;
}

// The save's lock is one byte far past the end of any table: holding it
// keeps other programs' saves waiting, never their reads.
bool TakeLock(HANDLE h, bool wait) {
  OVERLAPPED at{};
  at.OffsetHigh = 0x40000000;
  DWORD flags = LOCKFILE_EXCLUSIVE_LOCK | (wait ? 0 : LOCKFILE_FAIL_IMMEDIATELY);
  return LockFileEx(h, flags, 0, 1, 0, &at) != 0;
}

// The file the lock is held on: one beside the table, which stays, or the
// table itself where the folder takes no new file.
HANDLE OpenLockFile(const RecordFile& file) {
  if (file.InPlace) {
    return CreateFileW(Wide(file.Name).c_str(), GENERIC_READ, ShareAll, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                       nullptr);
  }
  std::wstring name = Wide(file.Name) + L".lock";
  return CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, ShareAll, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                     nullptr);
}

void ReleaseLock(RecordFile& file) {
  if (file.LockHandle == Closed) return;
  // Closing the handle gives the lock back.
  CloseHandle(AsHandle(file.LockHandle));
  file.LockHandle = Closed;
}

// New files that a killed save left beside the table. Only while no save
// is under way: the one a running save is writing must stay.
void RemoveLeftovers(const RecordFile& file) {
  std::wstring name = Wide(file.Name);
  std::wstring folder = FolderOf(name);
  std::wstring prefix = name.substr(folder.size()) + L".new-";
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW((name + L".new-*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return;
  HANDLE lock = OpenLockFile(file);
  if (lock != INVALID_HANDLE_VALUE && TakeLock(lock, false)) {
    do {
      // The pattern matches short 8.3 names too.
      if (_wcsnicmp(found.cFileName, prefix.c_str(), prefix.size()) == 0)
        DeleteFileW((folder + found.cFileName).c_str());
    } while (FindNextFileW(search, &found));
  }
  if (lock != INVALID_HANDLE_VALUE) CloseHandle(lock);
  FindClose(search);
}

// Drops whatever is open: a new file that never replaced the old table
// goes, the old table stays as it was.
void Discard(RecordFile& file) {
  if (file.Handle != Closed && file.Handle != Taken) CloseHandle(AsHandle(file.Handle));
  if (file.Created && !file.InPlace && file.TempName[0]) DeleteFileW(Wide(file.TempName).c_str());
  file.Handle = Closed;
  file.Created = false;
  file.TempName[0] = 0;
  file.PendingSize = 0;
}

// Takes the table's first bytes into Pending, the handle closed again.
int TakeContents(RecordFile& file, HANDLE table) {
  DWORD got = 0;
  file.PendingSize = 0;
  while (file.PendingSize < sizeof file.Pending) {
    if (!ReadFile(table, file.Pending + file.PendingSize, DWORD(sizeof file.Pending - file.PendingSize), &got,
                  nullptr)) {
      CloseHandle(table);
      return IoReadError;
    }
    if (got == 0) break;
    file.PendingSize += got;
  }
  CloseHandle(table);
  file.Handle = Taken;
  return IoOk;
}

int WriteAll(HANDLE h, const void* data, size_t size) {
  auto* p = static_cast<const uint8_t*>(data);
  while (size > 0) {
    DWORD put = 0;
    if (!WriteFile(h, p, DWORD(size), &put, nullptr)) return WriteError(GetLastError());
    if (put == 0) return IoWriteError;
    p += put;
    size -= put;
  }
  return IoOk;
}

// In place: the gathered contents over the old ones, the rest cut off.
int WritePending(RecordFile& file) {
  HANDLE h = AsHandle(file.Handle);
  LARGE_INTEGER start{};
  if (!SetFilePointerEx(h, start, nullptr, FILE_BEGIN)) return IoWriteError;
  int result = WriteAll(h, file.Pending, file.PendingSize);
  if (result != IoOk) return result;
  if (!SetEndOfFile(h)) return WriteError(GetLastError());
  if (!FlushFileBuffers(h)) return IoWriteError;
  return IoOk;
}

// By a new file: on the disk, closed (an open file cannot be moved), moved
// over the old table.
int ReplaceTable(RecordFile& file) {
  HANDLE h = AsHandle(file.Handle);
  std::wstring temp = Wide(file.TempName);
  bool flushed = FlushFileBuffers(h) != 0;
  DWORD flushError = GetLastError();
  bool closed = CloseHandle(h) != 0;
  int result = IoOk;
  if (!flushed) {
    result = WriteError(flushError);
  } else if (!closed) {
    result = IoWriteError;
  } else if (!MoveFileExW(temp.c_str(), Wide(file.Name).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    result = WriteError(GetLastError());
  }
  if (result != IoOk) DeleteFileW(temp.c_str());
  file.Handle = Taken;
  file.Created = false;
  file.TempName[0] = 0;
  return result;
}

}  // namespace

bool RecordFileIsOpen(const RecordFile& file) { return file.Handle != Closed || file.LockHandle != Closed; }

int RecordFileOpen(RecordFile& file, const char* name) {
  Discard(file);
  ReleaseLock(file);
  file.InPlace = false;
  if (!ResolveName(name, file.Name, sizeof file.Name)) {
    file.Name[0] = 0;
    return IoPathNotFound;
  }
  // For writing too: a table no save could replace is refused now.
  HANDLE h = OpenTable(Wide(file.Name));
  if (h == INVALID_HANDLE_VALUE) return OpenError(GetLastError());
  BY_HANDLE_FILE_INFORMATION about;
  if (GetFileType(h) != FILE_TYPE_DISK || !GetFileInformationByHandle(h, &about) ||
      (about.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY))) {
    // (Read-only is looked at too: an administrator may open it for writing.)
    CloseHandle(h);
    return IoAccessDenied;
  }
  int result = TakeContents(file, h);
  if (result != IoOk) return result;
  // A new file moved over a table with other links would part it from
  // them; a folder that takes no new file leaves no other way.
  file.InPlace = about.nNumberOfLinks > 1 || !FolderTakesNewFiles(file);
  if (!file.InPlace) RemoveLeftovers(file);
  return IoOk;
}

int RecordFileLock(RecordFile& file) {
  Discard(file);
  // Never opened: nothing to wait for or to read; RecordFileCreate names it.
  if (!file.Name[0]) return IoOk;
  if (file.LockHandle == Closed) {
    HANDLE lock = OpenLockFile(file);
    if (lock != INVALID_HANDLE_VALUE && !TakeLock(lock, true)) {
      CloseHandle(lock);
      return IoAccessDenied;
    }
    // In place, a table gone from its name has nothing to lock: the save
    // writes it anew.
    if (lock == INVALID_HANDLE_VALUE && !(file.InPlace && GetLastError() == ERROR_FILE_NOT_FOUND))
      return OpenError(GetLastError());
    file.LockHandle = AsNumber(lock);
  }
  // Another program's save may have put a new table in place since this
  // one was opened: read the one on the disk now. One gone from its name
  // is no failure (the reads fail): the save writes it anew.
  HANDLE table = OpenTable(Wide(file.Name));
  if (table == INVALID_HANDLE_VALUE) {
    DWORD e = GetLastError();
    if (e != ERROR_FILE_NOT_FOUND) return OpenError(e);
    file.Handle = Taken;
    file.PendingSize = 0;
    return IoOk;
  }
  return TakeContents(file, table);
}

int RecordFileCreate(RecordFile& file, const char* name) {
  Discard(file);
  if (!RecordFileIsOpen(file) && !file.Name[0]) {
    // Never opened: the name given, a link followed where there is one.
    file.InPlace = false;
    if (!ResolveName(name, file.Name, sizeof file.Name)) {
      file.Name[0] = 0;
      return IoPathNotFound;
    }
  }
  // In place, a table removed meanwhile is made again.
  HANDLE h = file.InPlace ? CreateFileW(Wide(file.Name).c_str(), GENERIC_READ | GENERIC_WRITE, ShareAll, nullptr,
                                        OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr)
                          : CreateNewFile(file, 0);
  if (h == INVALID_HANDLE_VALUE) return OpenError(GetLastError());
  file.Handle = AsNumber(h);
  file.Created = true;
  return IoOk;
}

int RecordFileRead(RecordFile& file, void* record, size_t size) {
  if (file.Handle == Closed || file.Created) return IoFileNotOpen;
  if (size > file.PendingSize) return IoReadError;  // a short table, or none
  std::memcpy(record, file.Pending, size);
  std::memmove(file.Pending, file.Pending + size, file.PendingSize - size);
  file.PendingSize -= size;
  return IoOk;
}

int RecordFileWrite(RecordFile& file, const void* record, size_t size) {
  if (file.Handle == Closed) return IoFileNotOpen;
  // Writes are the new contents of a save (RecordFileCreate).
  if (!file.Created) return IoAccessDenied;
  if (!file.InPlace) return WriteAll(AsHandle(file.Handle), record, size);
  if (size > sizeof file.Pending - file.PendingSize) return IoWriteError;
  std::memcpy(file.Pending + file.PendingSize, record, size);
  file.PendingSize += size;
  return IoOk;
}

int RecordFileFlush(RecordFile& file) {
  if (file.Handle == Closed) return IoFileNotOpen;
  int result = IoOk;
  if (file.Created && file.InPlace) {
    result = WritePending(file);
    CloseHandle(AsHandle(file.Handle));
    file.Handle = Taken;
    file.Created = false;
    file.PendingSize = 0;
  } else if (file.Created) {
    result = ReplaceTable(file);
  }
  ReleaseLock(file);
  return result;
}

int RecordFileClose(RecordFile& file) {
  if (!RecordFileIsOpen(file)) return IoFileNotOpen;
  Discard(file);
  ReleaseLock(file);
  return IoOk;
}
