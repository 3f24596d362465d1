#include "platform/machine.h"
#include "platform/platform.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

static int Fd(const RecordFile& file) { return int(file.Handle); }

// The run-time error number for an errno of open().
static int OpenError(int e) {
  switch (e) {
    case ENOENT: return IoFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return IoPathNotFound;
    case EMFILE:
    case ENFILE: return IoTooManyFiles;
    default: return IoAccessDenied;  // EACCES, EPERM, EISDIR, EROFS, ETXTBSY ...
  }
}

static bool CopyName(char* to, size_t size, const char* from) {
  size_t n = std::strlen(from);
  if (n + 1 > size) return false;
  std::memcpy(to, from, n + 1);
  return true;
}

static void Forget(RecordFile& file) {
  file.Handle = -1;
  file.Created = false;
  file.TempName[0] = 0;
}

// Drops a new file that never replaced the old one.
static void Discard(RecordFile& file) {
  if (file.Handle >= 0) close(Fd(file));
  if (file.Created && file.TempName[0]) unlink(file.TempName);
  Forget(file);
}

int RecordFileOpen(RecordFile& file, const char* name) {
  if (file.Handle >= 0) Discard(file);
  if (!CopyName(file.Name, sizeof file.Name, name)) return IoPathNotFound;
  int fd = open(name, O_RDWR | O_CLOEXEC);
  if (fd < 0) return OpenError(errno);
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    return IoAccessDenied;
  }
  file.Handle = fd;
  file.Created = false;
  return IoOk;
}

bool RecordFileIsOpen(const RecordFile& file) { return file.Handle >= 0; }

int RecordFileLock(RecordFile& file) {
  if (file.Handle < 0) return IoFileNotOpen;
  if (lseek(Fd(file), 0, SEEK_SET) < 0) return IoReadError;
  return IoOk;
}

int RecordFileCreate(RecordFile& file, const char* name) {
  // A file-size limit must come back as a write error, not end the process.
  std::signal(SIGXFSZ, SIG_IGN);
  if (file.Handle >= 0) {
    if (file.Created) {
      Discard(file);
    } else {
      close(Fd(file));
      Forget(file);
    }
  }
  if (!CopyName(file.Name, sizeof file.Name, name)) return IoPathNotFound;
  // The new table goes to a file of its own beside the old one. mkstemp
  // creates it exclusively, so nothing already lying there (a link planted
  // under that name included) is followed or overwritten.
  int n = std::snprintf(file.TempName, sizeof file.TempName, "%s.new-XXXXXX", name);
  if (n < 0 || size_t(n) >= sizeof file.TempName) return IoPathNotFound;
  int fd = mkstemp(file.TempName);
  if (fd < 0) {
    int e = errno;
    file.TempName[0] = 0;
    return e == EEXIST ? IoAccessDenied : OpenError(e);
  }
  mode_t mask = umask(0);
  umask(mask);
  fchmod(fd, 0666 & ~mask);
  fcntl(fd, F_SETFD, FD_CLOEXEC);
  file.Handle = fd;
  file.Created = true;
  return IoOk;
}

int RecordFileRead(RecordFile& file, void* record, size_t size) {
  if (file.Handle < 0) return IoFileNotOpen;
  auto* p = static_cast<uint8_t*>(record);
  size_t done = 0;
  while (done < size) {
    ssize_t got = read(Fd(file), p + done, size - done);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return IoReadError;  // a short file or a failing disk
    done += size_t(got);
  }
  return IoOk;
}

int RecordFileWrite(RecordFile& file, const void* record, size_t size) {
  if (file.Handle < 0) return IoFileNotOpen;
  auto* p = static_cast<const uint8_t*>(record);
  size_t done = 0;
  while (done < size) {
    ssize_t put = write(Fd(file), p + done, size - done);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) {
      if (put < 0 && (errno == EBADF || errno == EACCES || errno == EPERM)) return IoAccessDenied;
      return IoWriteError;  // a full disk, a file-size limit
    }
    done += size_t(put);
  }
  return IoOk;
}

int RecordFileFlush(RecordFile& file) {
  if (file.Handle < 0) return IoFileNotOpen;
  if (fsync(Fd(file)) != 0 && errno != EINVAL) return IoWriteError;
  if (!file.Created) return IoOk;
  if (rename(file.TempName, file.Name) != 0) return errno == ENOSPC ? IoWriteError : IoAccessDenied;
  file.Created = false;
  file.TempName[0] = 0;
  // The rename itself must reach the disk too.
  char dir[256];
  CopyName(dir, sizeof dir, file.Name);
  char* slash = std::strrchr(dir, '/');
  const char* dirName = ".";
  if (slash) {
    *slash = 0;
    dirName = dir[0] ? dir : "/";
  }
  int d = open(dirName, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (d >= 0) {
    fsync(d);
    close(d);
  }
  return IoOk;
}

int RecordFileClose(RecordFile& file) {
  if (file.Handle < 0) return IoFileNotOpen;
  if (file.Created) {
    Discard(file);
    return IoOk;
  }
  int r = close(Fd(file));
  Forget(file);
  return r == 0 ? IoOk : IoWriteError;
}

void WriteRunTimeError(int code, const char* where) {
  const char* what = "input/output error";
  switch (code) {
    case IoFileNotFound: what = "file not found"; break;
    case IoPathNotFound: what = "path not found"; break;
    case IoTooManyFiles: what = "too many open files"; break;
    case IoAccessDenied: what = "file access denied"; break;
    case IoReadError: what = "disk read error"; break;
    case IoWriteError: what = "disk write error"; break;
    case IoFileNotOpen: what = "file not open"; break;
  }
  std::fprintf(stderr, "Runtime error %d (%s) at %s.\n", code, what, where);
  std::fflush(stderr);
}
