// Reading and writing a small file whole on POSIX systems.
#include "platform/whole_file.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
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

bool WriteAll(int fd, const void* data, size_t size) {
  const auto* bytes = static_cast<const char*>(data);
  size_t done = 0;
  while (done < size) {
    const ssize_t put = write(fd, bytes + done, size - done);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return false;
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

}  // namespace

FileWrite WriteWholeFile(const char* name, const void* data, size_t size, bool replace, std::string& why) {
  why.clear();
  if (!replace) {
    // Made only where there is none: an existing file, or a link, stays.
    const int fd = open(name, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0644);
    if (fd < 0) {
      if (errno == EEXIST) return FileWrite::Exists;
      why = std::strerror(errno);
      return FileWrite::Failed;
    }
    const bool written = WriteAll(fd, data, size) && (fsync(fd) == 0 || errno == EINVAL);
    const int e = errno;
    if (close(fd) != 0 || !written) {
      why = std::strerror(written ? errno : e);
      unlink(name);
      return FileWrite::Failed;
    }
    return FileWrite::Written;
  }
  std::string temp = std::string(name) + ".new-XXXXXX";
  const int fd = mkstemp(temp.data());
  if (fd < 0) {
    why = std::strerror(errno);
    return FileWrite::Failed;
  }
  bool written = WriteAll(fd, data, size) && (fsync(fd) == 0 || errno == EINVAL);
  int e = errno;
  if (close(fd) != 0 && written) {
    written = false;
    e = errno;
  }
  if (written && rename(temp.c_str(), name) != 0) {
    written = false;
    e = errno;
  }
  if (!written) {
    unlink(temp.c_str());
    why = std::strerror(e);
    return FileWrite::Failed;
  }
  FlushFolderOf(name);
  return FileWrite::Written;
}
