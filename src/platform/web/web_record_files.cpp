// Record files in the page: the table in the page's memory (/game), each
// save written whole to a new file and renamed over the old one, then
// stored in the browser (web_files.cpp). The page's memory is gone with the
// tab, so the safety that counts is the storage's: the new table is stored
// in one transaction, whole or not at all. A save of the stored table holds
// the lock every tab of the page shares from RecordFileLock, which reads the
// stored table again, to RecordFileFlush, which stores the new one: a save
// of another tab comes wholly before it or wholly after.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/files.h"
#include "platform/web/web_files.h"

namespace {

// LockHandle's value while the lock of the stored table is held.
constexpr intptr_t StorageLock = 1;

int OpenError(int e) {
  switch (e) {
    case ENOENT: return IoFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG: return IoPathNotFound;
    case EMFILE:
    case ENFILE: return IoTooManyFiles;
    default: return IoAccessDenied;
  }
}

void CloseHandle(intptr_t& handle) {
  if (handle >= 0) close(int(handle));
  handle = -1;
}

// The full name, the current folder before a relative one.
bool SetName(RecordFile& file, const char* name) {
  char here[512];
  int n = name[0] == '/' || !getcwd(here, sizeof here)
              ? std::snprintf(file.Name, sizeof file.Name, "%s", name)
              : std::snprintf(file.Name, sizeof file.Name, "%s/%s", here, name);
  if (n < 0 || size_t(n) >= sizeof file.Name) {
    file.Name[0] = 0;
    return false;
  }
  return true;
}

int OpenForReading(RecordFile& file) {
  int fd = open(file.Name, O_RDONLY);
  if (fd < 0) return OpenError(errno);
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    return IoAccessDenied;
  }
  file.Handle = fd;
  return IoOk;
}

void Unlock(RecordFile& file) {
  if (file.LockHandle != StorageLock) return;
  UnlockStoredTable();
  file.LockHandle = -1;
}

void DropNewContents(RecordFile& file) {
  if (!file.Created) return;
  CloseHandle(file.Handle);
  if (file.TempName[0]) unlink(file.TempName);
  file.TempName[0] = 0;
  file.Created = false;
}

}  // namespace

bool RecordFileIsOpen(const RecordFile& file) { return file.Handle >= 0 || file.LockHandle >= 0; }

int RecordFileOpen(RecordFile& file, const char* name) {
  DropNewContents(file);
  CloseHandle(file.Handle);
  Unlock(file);
  file.InPlace = false;
  if (!SetName(file, name)) return IoPathNotFound;
  return OpenForReading(file);
}

int RecordFileLock(RecordFile& file) {
  DropNewContents(file);
  if (!file.Name[0]) return IoOk;
  Unlock(file);
  if (std::strcmp(file.Name, StoredTable) == 0 && LockStoredTable()) file.LockHandle = StorageLock;
  // From its start, as it is now.
  CloseHandle(file.Handle);
  int opened = OpenForReading(file);
  return opened == IoFileNotFound ? IoOk : opened;
}

int RecordFileCreate(RecordFile& file, const char* name) {
  DropNewContents(file);
  if (!file.Name[0] && !SetName(file, name)) return IoPathNotFound;
  int n = std::snprintf(file.TempName, sizeof file.TempName, "%s.new", file.Name);
  if (n < 0 || size_t(n) >= sizeof file.TempName) {
    file.TempName[0] = 0;
    return IoPathNotFound;
  }
  CloseHandle(file.Handle);
  int fd = open(file.TempName, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) {
    file.TempName[0] = 0;
    return OpenError(errno);
  }
  file.Handle = fd;
  file.Created = true;
  return IoOk;
}

int RecordFileRead(RecordFile& file, void* record, size_t size) {
  if (file.Handle < 0 || file.Created) return IoFileNotOpen;
  auto* p = static_cast<uint8_t*>(record);
  size_t done = 0;
  while (done < size) {
    ssize_t got = read(int(file.Handle), p + done, size - done);
    if (got <= 0) return IoReadError;  // a short file
    done += size_t(got);
  }
  return IoOk;
}

int RecordFileWrite(RecordFile& file, const void* record, size_t size) {
  if (file.Handle < 0) return IoFileNotOpen;
  auto* p = static_cast<const uint8_t*>(record);
  size_t done = 0;
  while (done < size) {
    ssize_t put = write(int(file.Handle), p + done, size - done);
    if (put <= 0) return IoWriteError;  // the page's memory is full
    done += size_t(put);
  }
  return IoOk;
}

int RecordFileFlush(RecordFile& file) {
  if (file.Handle < 0) return IoFileNotOpen;
  int result = IoOk;
  if (file.Created) {
    if (rename(file.TempName, file.Name) != 0) {
      result = IoWriteError;
    } else {
      file.TempName[0] = 0;
      file.Created = false;
    }
  }
  // Stored before the lock is let go, so the next tab's save reads it.
  if (file.LockHandle == StorageLock) {
    if (result != IoOk)
      UnlockStoredTable();
    else if (!StoreTableAndUnlock())
      result = IoWriteError;
    file.LockHandle = -1;
  }
  return result;
}

int RecordFileClose(RecordFile& file) {
  if (!RecordFileIsOpen(file)) return IoFileNotOpen;
  DropNewContents(file);
  CloseHandle(file.Handle);
  Unlock(file);
  return IoOk;
}
