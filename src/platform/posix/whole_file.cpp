// Reading a small file whole on POSIX systems.
#include "platform/whole_file.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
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
