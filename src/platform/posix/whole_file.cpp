// Reading and writing a small file whole on POSIX systems.
#include "platform/whole_file.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

WholeFile ReadWholeFile(const char* name, size_t limit, void*& data, size_t& size) {
  data = nullptr;
  size = 0;
  // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a
  // writer for ever. It is looked at before a byte is read.
  int fd = open(name, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return errno == ENOENT || errno == ENOTDIR ? WholeFile::Missing : WholeFile::Unreadable;
  struct stat about;
  WholeFile result = WholeFile::Read;
  if (fstat(fd, &about) != 0) {
    result = WholeFile::Unreadable;
  } else if (!S_ISREG(about.st_mode)) {
    result = WholeFile::NotAFile;
  } else if (about.st_size == 0) {
    result = WholeFile::Empty;
  } else if (uintmax_t(about.st_size) > limit) {
    result = WholeFile::TooLarge;
  } else if (!(data = std::malloc(size_t(about.st_size)))) {
    result = WholeFile::OutOfMemory;
  } else {
    const size_t length = size_t(about.st_size);
    auto* bytes = static_cast<char*>(data);
    while (size < length) {
      ssize_t got = read(fd, bytes + size, length - size);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) break;
      size += size_t(got);
    }
    // A file that shrank while it was read is not what was asked for.
    if (size != length) result = WholeFile::Unreadable;
  }
  close(fd);
  if (result != WholeFile::Read) {
    std::free(data);
    data = nullptr;
    size = 0;
  }
  return result;
}

namespace {

// mkstemp's mark and six letters after the name of the file being written.
constexpr char NewFileMark[] = ".new-";
constexpr size_t NewFileLetters = 6;

// A leftover is older than any write still under way in another copy.
constexpr time_t LeftoverSeconds = 5 * 60;

bool WriteAll(int fd, const void* data, size_t size) {
  const auto* bytes = static_cast<const char*>(data);
  size_t done = 0;
  while (done < size) {
    const ssize_t put = write(fd, bytes + done, size - done);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) {
      if (put == 0) errno = EIO;
      return false;
    }
    done += size_t(put);
  }
  return true;
}

// The folder's own entry must reach the disk too, or a crash may forget
// the rename.
void FlushFolderOf(const std::string& name) {
  const size_t slash = name.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : name.substr(0, slash);
  const int d = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (d < 0) return;
  fsync(d);
  close(d);
}

// What stands at a name that only a plain file may be replaced at; empty
// for a plain file or nothing. Looked at without opening it: a FIFO would
// wait for a reader, and a device may do something on open.
std::string NoPlainFile(const char* name) {
  struct stat about;
  if (stat(name, &about) != 0) return "";
  if (S_ISREG(about.st_mode)) return "";
  if (S_ISDIR(about.st_mode)) return "a folder stands there";
  if (S_ISFIFO(about.st_mode)) return "a FIFO stands there";
  if (S_ISCHR(about.st_mode) || S_ISBLK(about.st_mode)) return "a device stands there";
  return "no plain file stands there";
}

// The bytes in a new file of this program's own beside name (made
// exclusively, so nothing planted there is followed), flushed; the new
// file's name in temp. On failure nothing is left and errno says why.
int WriteNewFile(const char* name, const void* data, size_t size, mode_t mode, std::string& temp) {
  temp = std::string(name) + NewFileMark + "XXXXXX";
  const int fd = mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return -1;
  if (mode) {
    const mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, mode & ~mask);
  }
  bool written = WriteAll(fd, data, size) && (fsync(fd) == 0 || errno == EINVAL);
  int e = errno;
  if (close(fd) != 0 && written) {
    written = false;
    e = errno;
  }
  if (!written) {
    unlink(temp.c_str());
    errno = e;
    return -1;
  }
  return 0;
}

// Gives the new file its name only where none is there: 0, or -1 with
// errno (EEXIST when the name is taken; the new file then stays, for the
// caller to try another name or remove).
int PlaceWithoutReplacing(const std::string& temp, const char* name) {
#if defined(__linux__) && defined(RENAME_NOREPLACE)
  if (renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, name, RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return -1;
#endif
  // A second name made exclusively by link(), then the first one dropped.
  if (link(temp.c_str(), name) == 0) {
    unlink(temp.c_str());
    return 0;
  }
  if (errno != EPERM && errno != ENOSYS && errno != EOPNOTSUPP && errno != EMLINK) return -1;
  // No hard links here (a FAT stick, the page's file system): the name is
  // taken exclusively by an empty file of its own, then the new file
  // renamed over that one alone.
  const int held = open(name, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0600);
  if (held < 0) return -1;
  close(held);
  if (rename(temp.c_str(), name) == 0) return 0;
  const int e = errno;
  unlink(name);
  errno = e;
  return -1;
}

FileWrite WriteUnderNewName(const char* name, const void* data, size_t size, mode_t mode, std::string& why) {
  why.clear();
  std::string temp;
  if (WriteNewFile(name, data, size, mode, temp) != 0) {
    why = std::strerror(errno);
    return FileWrite::Failed;
  }
  if (PlaceWithoutReplacing(temp, name) != 0) {
    const int e = errno;
    unlink(temp.c_str());
    if (e == EEXIST) return FileWrite::Exists;
    why = std::strerror(e);
    return FileWrite::Failed;
  }
  FlushFolderOf(name);
  return FileWrite::Written;
}

bool IsLeftoverOf(const char* entry, bool (*own)(const char* name)) {
  const char* mark = std::strstr(entry, NewFileMark);
  if (!mark) return false;
  // The last mark: a name of the program's own may hold one itself.
  for (const char* later = mark; (later = std::strstr(later + 1, NewFileMark));) mark = later;
  const char* letters = mark + sizeof NewFileMark - 1;
  if (std::strlen(letters) != NewFileLetters) return false;
  for (const char* c = letters; *c; ++c)
    if (!std::isalnum(static_cast<unsigned char>(*c))) return false;
  const std::string finalName(entry, size_t(mark - entry));
  return own(finalName.c_str());
}

}  // namespace

FileWrite WriteWholeFile(const char* name, const void* data, size_t size, bool replace, std::string& why) {
  why.clear();
  // Made only where there is none: an existing file, or a link, stays.
  if (!replace) return WriteUnderNewName(name, data, size, 0644, why);
  why = NoPlainFile(name);
  if (!why.empty()) return FileWrite::Failed;
  std::string temp;
  if (WriteNewFile(name, data, size, 0, temp) != 0) {
    why = std::strerror(errno);
    return FileWrite::Failed;
  }
  if (rename(temp.c_str(), name) != 0) {
    why = std::strerror(errno);
    unlink(temp.c_str());
    return FileWrite::Failed;
  }
  FlushFolderOf(name);
  return FileWrite::Written;
}

FileWrite WriteNewWholeFile(const char* name, const void* data, size_t size, std::string& why) {
  return WriteUnderNewName(name, data, size, 0666, why);
}

void RemoveLeftoverNewFiles(const char* folder, bool (*own)(const char* name)) {
  DIR* dir = opendir(folder);
  if (!dir) return;
  const time_t now = time(nullptr);
  while (const dirent* e = readdir(dir)) {
    if (!IsLeftoverOf(e->d_name, own)) continue;
    struct stat about;
    if (fstatat(dirfd(dir), e->d_name, &about, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(about.st_mode)) continue;
    if (now - about.st_mtime < LeftoverSeconds) continue;
    unlinkat(dirfd(dir), e->d_name, 0);
  }
  closedir(dir);
}

namespace {
std::string LeftoversOf;
bool IsThatFile(const char* name) { return LeftoversOf == name; }
}  // namespace

void RemoveLeftoversOf(const char* file) {
  const std::string name = file;
  const size_t slash = name.find_last_of("/");
  const std::string folder = slash == std::string::npos ? "." : slash == 0 ? name.substr(0, 1) : name.substr(0, slash);
  LeftoversOf = slash == std::string::npos ? name : name.substr(slash + 1);
  if (!LeftoversOf.empty()) RemoveLeftoverNewFiles(folder.c_str(), IsThatFile);
  LeftoversOf.clear();
}
