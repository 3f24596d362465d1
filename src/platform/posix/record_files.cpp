// Record files on POSIX systems: the high-score table and its safe save.
//
// A save goes one of two ways, chosen when the file is opened:
// - Renamed: the new contents go to a new file beside the old one, made
//   exclusively, given the old file's mode and group, flushed to the disk
//   and renamed over the old one. A save killed before the rename leaves the
//   old file, after it the new one.
// - In place: where a rename would lose something (the folder takes no new
//   file, or the file has other hard links that would keep the old
//   contents), the whole new contents go in one write at offset 0, are cut
//   to their length and flushed. A table is 170 bytes, well inside one
//   page, and a write that small is done whole or not at all when the
//   process is killed.
//
// Saves of several programs into one file take turns by an exclusive
// flock() on the file itself. A renamed save replaces the file a waiting
// program holds its lock on, so a lock is only good once the name still
// leads to the file locked; otherwise the new file is opened and locked.
#include "platform/files.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// mkstemp's six letters after the new file's prefix.
constexpr char NewFileMark[] = ".new-";
constexpr size_t NewFileLetters = 6;

int Fd(intptr_t handle) { return int(handle); }

void CloseHandle(intptr_t& handle) {
  if (handle >= 0) close(Fd(handle));
  handle = -1;
}

// The run-time error number for an errno of open() and its kin.
int OpenError(int e) {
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

// The run-time error number for an errno of write() and its kin.
int WriteError(int e) {
  if (e == EBADF || e == EACCES || e == EPERM || e == EROFS) return IoAccessDenied;
  return IoWriteError;  // a full disk, a quota, a file-size limit, a failing disk
}

bool CopyName(char* to, size_t size, const char* from) {
  size_t n = std::strlen(from);
  if (n + 1 > size) return false;
  std::memcpy(to, from, n + 1);
  return true;
}

// The full name of a file that could not be resolved: the current folder
// before a relative name, so that the report says where it was looked for.
void KeepFullName(RecordFile& file, const char* name) {
  char here[PATH_MAX];
  if (name[0] != '/' && getcwd(here, sizeof here)) {
    int n = std::snprintf(file.Name, sizeof file.Name, "%s/%s", here, name);
    if (n >= 0 && size_t(n) < sizeof file.Name) return;
  }
  if (!CopyName(file.Name, sizeof file.Name, name)) file.Name[0] = 0;
}

// The folder part of a full name ("/" for a name in the root).
std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == 0 || slash == std::string::npos ? "/" : path.substr(0, slash);
}

// A link's target as a full name: a relative one is taken from the link's
// own folder, resolved where it exists.
std::string TargetOf(const std::string& link, const char* target) {
  if (target[0] == '/') return std::filesystem::path(target).lexically_normal().string();
  std::string folder = FolderOf(link);
  char resolved[PATH_MAX];
  if (realpath(folder.c_str(), resolved)) folder = resolved;
  return (std::filesystem::path(folder) / target).lexically_normal().string();
}

// Why a name's links could not be resolved, followed one by one: a link
// whose final target does not exist (a drive not mounted), or links that
// lead round to one already followed.
void ExplainLinks(RecordFile& file, int error) {
  constexpr int MostLinks = 40;  // the system's own limit
  std::vector<std::string> followed;
  std::string path = file.Name;
  for (int step = 0; step <= MostLinks; ++step) {
    struct stat st;
    if (lstat(path.c_str(), &st) != 0) {
      if (error == ENOENT && errno == ENOENT && step > 0)
        CopyName(file.MissingTarget, sizeof file.MissingTarget, path.c_str());
      return;
    }
    if (!S_ISLNK(st.st_mode)) return;
    for (size_t k = 0; k < followed.size(); ++k) {
      if (followed[k] != path) continue;
      std::string loop;
      for (size_t j = k; j < followed.size(); ++j) loop += followed[j] + " -> ";
      loop += path;
      if (error == ELOOP) CopyName(file.LinkLoop, sizeof file.LinkLoop, loop.c_str());
      return;
    }
    followed.push_back(path);
    char target[PATH_MAX];
    const ssize_t n = readlink(path.c_str(), target, sizeof target - 1);
    if (n <= 0) return;
    target[n] = 0;
    path = TargetOf(path, target);
  }
}

// The file's name with every link resolved, so that saves go beside the
// final target and a link stays a link.
int ResolveName(RecordFile& file, const char* name) {
  char full[PATH_MAX];
  file.MissingTarget[0] = file.LinkLoop[0] = 0;
  if (!realpath(name, full)) {
    int e = errno;
    KeepFullName(file, name);
    if (e == ENOENT || e == ELOOP) ExplainLinks(file, e);
    return OpenError(e);
  }
  if (!CopyName(file.Name, sizeof file.Name, full)) return IoPathNotFound;
  return IoOk;
}

// The folder of a full name and the file's own name in it.
bool SplitName(const char* name, char* folder, size_t size, const char*& base) {
  const char* slash = std::strrchr(name, '/');
  if (!slash) return false;
  size_t n = size_t(slash - name);
  if (n + 2 > size) return false;
  std::memcpy(folder, name, n);
  if (n == 0) folder[n++] = '/';
  folder[n] = 0;
  base = slash + 1;
  return true;
}

void Unlock(RecordFile& file) {
  if (file.LockHandle < 0) return;
  flock(Fd(file.LockHandle), LOCK_UN);
  CloseHandle(file.LockHandle);
}

// Opens the table for reading and writing. Without waiting: a FIFO or a
// device put in its place must not hang the program before it is refused.
int OpenTable(const char* name) {
  int fd = open(name, O_RDWR | O_CLOEXEC | O_NONBLOCK);
  if (fd >= 0) fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

// Waits for the exclusive lock on the file at Name and leaves it held on
// file.Handle, opening the file anew when the one held was replaced. A file
// gone from its name is kept as it was opened: the save writes it anew. A
// system without locks on this file lets the save go on unlocked.
int LockName(RecordFile& file) {
  for (;;) {
    if (file.Handle < 0) {
      int fd = OpenTable(file.Name);
      if (fd < 0) return errno == ENOENT ? IoOk : OpenError(errno);
      file.Handle = fd;
    }
    int fd = Fd(file.Handle);
    struct stat held, now;
    if (fstat(fd, &held) != 0) return IoReadError;
    if (!S_ISREG(held.st_mode)) return IoAccessDenied;
    int r;
    do {
      r = flock(fd, LOCK_EX);
    } while (r != 0 && errno == EINTR);
    if (r != 0 && errno != ENOLCK && errno != EOPNOTSUPP && errno != EINVAL) return IoAccessDenied;
    if (stat(file.Name, &now) != 0) return errno == ENOENT ? IoOk : OpenError(errno);
    if (now.st_dev == held.st_dev && now.st_ino == held.st_ino) return IoOk;
    if (!S_ISREG(now.st_mode)) return IoAccessDenied;
    // Another save put a new file in its place while this one waited.
    CloseHandle(file.Handle);
  }
}

// Is the name one of the new files a save makes beside the table?
bool IsNewFileOf(const char* entry, const char* base) {
  size_t b = std::strlen(base);
  size_t m = sizeof NewFileMark - 1;
  if (std::strncmp(entry, base, b) != 0 || std::strncmp(entry + b, NewFileMark, m) != 0) return false;
  return std::strlen(entry + b + m) == NewFileLetters;
}

// New files of saves killed before their rename. Called with the lock held,
// so no save of a running program has one under way.
void RemoveLeftovers(const char* folder, const char* base) {
  DIR* dir = opendir(folder);
  if (!dir) return;
  while (dirent* e = readdir(dir)) {
    if (!IsNewFileOf(e->d_name, base)) continue;
    struct stat st;
    if (fstatat(dirfd(dir), e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode))
      unlinkat(dirfd(dir), e->d_name, 0);
  }
  closedir(dir);
}

// Can a new file be put in place of the old one by a rename? Tried for real
// with a new file made and removed at once: permissions, access lists and a
// read-only mount all have their say.
bool FolderTakesNewFile(const RecordFile& file, const char* folder, const struct stat& table) {
  char probe[sizeof file.TempName];
  int n = std::snprintf(probe, sizeof probe, "%s%sXXXXXX", file.Name, NewFileMark);
  if (n < 0 || size_t(n) >= sizeof probe) return false;
  int fd = mkostemp(probe, O_CLOEXEC);
  if (fd < 0) return false;
  close(fd);
  unlink(probe);
  // In a folder with the sticky bit only the file's or the folder's owner
  // may replace the file.
  struct stat dir;
  if (stat(folder, &dir) != 0) return false;
  const uid_t me = geteuid();
  if ((dir.st_mode & S_ISVTX) && me != 0 && table.st_uid != me && dir.st_uid != me) return false;
  return true;
}

// Drops new contents that were never flushed: the old ones stay.
void DropNewContents(RecordFile& file) {
  if (!file.Created) return;
  if (!file.InPlace) {
    CloseHandle(file.Handle);
    if (file.TempName[0]) unlink(file.TempName);
  }
  file.Created = false;
  file.TempName[0] = 0;
  file.PendingSize = 0;
}

void CloseAll(RecordFile& file) {
  DropNewContents(file);
  CloseHandle(file.Handle);
  Unlock(file);
}

// The folder's own entry must reach the disk too, or a crash may forget
// the rename.
void FlushFolder(const char* name) {
  char folder[sizeof RecordFile::Name];
  const char* base = nullptr;
  if (!SplitName(name, folder, sizeof folder, base)) return;
  int d = open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (d < 0) return;
  fsync(d);
  close(d);
}

int FlushInPlace(RecordFile& file) {
  int fd = Fd(file.Handle);
  // A file-size limit below the table would cut the one write short and
  // tear the old table: refuse before writing anything.
  struct rlimit limit;
  if (getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur < file.PendingSize)
    return IoWriteError;
  size_t done = 0;
  while (done < file.PendingSize) {
    ssize_t put = pwrite(fd, file.Pending + done, file.PendingSize - done, off_t(done));
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return put < 0 ? WriteError(errno) : IoWriteError;
    done += size_t(put);
  }
  if (ftruncate(fd, off_t(file.PendingSize)) != 0) return WriteError(errno);
  if (fsync(fd) != 0 && errno != EINVAL) return IoWriteError;
  if (lseek(fd, off_t(file.PendingSize), SEEK_SET) < 0) return IoWriteError;
  return IoOk;
}

int FlushRenamed(RecordFile& file) {
  if (fsync(Fd(file.Handle)) != 0 && errno != EINVAL) return IoWriteError;
  if (rename(file.TempName, file.Name) != 0) return errno == ENOSPC || errno == EDQUOT ? IoWriteError : IoAccessDenied;
  file.TempName[0] = 0;
  FlushFolder(file.Name);
  return IoOk;
}

}  // namespace

int RecordFileOpen(RecordFile& file, const char* name) {
  CloseAll(file);
  file.InPlace = false;
  file.ReadOnlyFilesystem = false;
  int resolved = ResolveName(file, name);
  if (resolved != IoOk) return resolved;
  int fd = OpenTable(file.Name);
  if (fd < 0) {
    file.ReadOnlyFilesystem = errno == EROFS;
    return OpenError(errno);
  }
  file.Handle = fd;
  int locked = LockName(file);
  if (locked == IoOk && file.Handle < 0) locked = IoFileNotFound;  // gone while it was opened
  struct stat st;
  if (locked == IoOk && fstat(Fd(file.Handle), &st) != 0) locked = IoReadError;
  if (locked != IoOk) {
    CloseAll(file);
    return locked;
  }
  char folder[sizeof file.Name];
  const char* base = nullptr;
  if (SplitName(file.Name, folder, sizeof folder, base)) {
    RemoveLeftovers(folder, base);
    file.InPlace = st.st_nlink > 1 || !FolderTakesNewFile(file, folder, st);
  } else {
    file.InPlace = true;
  }
  // Only the saves hold the lock; the table is read from the start now.
  flock(Fd(file.Handle), LOCK_UN);
  if (lseek(Fd(file.Handle), 0, SEEK_SET) < 0) {
    CloseAll(file);
    return IoReadError;
  }
  return IoOk;
}

bool RecordFileIsOpen(const RecordFile& file) { return file.Handle >= 0 || file.LockHandle >= 0; }

int RecordFileLock(RecordFile& file) {
  DropNewContents(file);
  // Never opened: nothing to wait for or to read; RecordFileCreate names it.
  if (!file.Name[0]) return IoOk;
  Unlock(file);
  int locked = LockName(file);
  if (locked != IoOk) {
    CloseHandle(file.Handle);
    return locked;
  }
  if (file.Handle < 0) return IoOk;  // nothing there to wait for or to read
  // The lock has a descriptor of its own, so it outlives the table's while
  // a renamed save writes its new file.
  int lock = fcntl(Fd(file.Handle), F_DUPFD_CLOEXEC, 0);
  if (lock < 0) return IoTooManyFiles;
  file.LockHandle = lock;
  if (lseek(Fd(file.Handle), 0, SEEK_SET) < 0) return IoReadError;
  return IoOk;
}

int RecordFileCreate(RecordFile& file, const char* name) {
  // A file-size limit must come back as a write error, not end the process.
  std::signal(SIGXFSZ, SIG_IGN);
  DropNewContents(file);
  if (!RecordFileIsOpen(file) && !file.Name[0]) {
    // Never opened: the name given, a link resolved where there is one.
    file.InPlace = false;
    int resolved = ResolveName(file, name);
    if (resolved == IoPathNotFound) return resolved;
  }
  if (file.InPlace) {
    if (file.Handle < 0) {
      int fd = OpenTable(file.Name);
      if (fd < 0) return OpenError(errno);
      file.Handle = fd;
    }
    file.PendingSize = 0;
    file.Created = true;
    return IoOk;
  }
  // The new file gets what the old one has of its own: its mode and, where
  // this program may set it, its group.
  struct stat old;
  bool hasOld = (file.Handle >= 0 && fstat(Fd(file.Handle), &old) == 0) || stat(file.Name, &old) == 0;
  CloseHandle(file.Handle);
  // mkstemp creates it exclusively, so nothing already lying under that
  // name (a link planted there included) is followed or overwritten.
  int n = std::snprintf(file.TempName, sizeof file.TempName, "%s%sXXXXXX", file.Name, NewFileMark);
  if (n < 0 || size_t(n) >= sizeof file.TempName) {
    file.TempName[0] = 0;
    return IoPathNotFound;
  }
  int fd = mkostemp(file.TempName, O_CLOEXEC);
  if (fd < 0) {
    int e = errno;
    file.TempName[0] = 0;
    return e == EEXIST ? IoAccessDenied : OpenError(e);
  }
  if (hasOld && S_ISREG(old.st_mode)) {
    if (fchown(fd, uid_t(-1), old.st_gid) != 0) {
      // Not a member of that group: the new file keeps this program's.
    }
    fchmod(fd, old.st_mode & 0777);
  } else {
    mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask);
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
    ssize_t got = read(Fd(file.Handle), p + done, size - done);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return IoReadError;  // a short file or a failing disk
    done += size_t(got);
  }
  return IoOk;
}

int RecordFileWrite(RecordFile& file, const void* record, size_t size) {
  if (file.Handle < 0) return IoFileNotOpen;
  auto* p = static_cast<const uint8_t*>(record);
  if (file.Created && file.InPlace) {
    if (size > sizeof file.Pending - file.PendingSize) return IoWriteError;
    std::memcpy(file.Pending + file.PendingSize, p, size);
    file.PendingSize += size;
    return IoOk;
  }
  size_t done = 0;
  while (done < size) {
    ssize_t put = write(Fd(file.Handle), p + done, size - done);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return put < 0 ? WriteError(errno) : IoWriteError;
    done += size_t(put);
  }
  return IoOk;
}

int RecordFileFlush(RecordFile& file) {
  if (file.Handle < 0) return IoFileNotOpen;
  int result = IoOk;
  if (!file.Created) {
    if (fsync(Fd(file.Handle)) != 0 && errno != EINVAL) result = IoWriteError;
  } else {
    result = file.InPlace ? FlushInPlace(file) : FlushRenamed(file);
    if (result == IoOk) {
      file.Created = false;
      file.PendingSize = 0;
    }
  }
  // The save is over, or failed: another program's may begin.
  Unlock(file);
  return result;
}

int RecordFileClose(RecordFile& file) {
  if (!RecordFileIsOpen(file)) return IoFileNotOpen;
  DropNewContents(file);
  int r = 0;
  if (file.Handle >= 0) r = close(Fd(file.Handle));
  file.Handle = -1;
  Unlock(file);
  return r == 0 ? IoOk : IoWriteError;
}
