// Folders on POSIX systems: made, listed, a file removed. The replays keep
// a folder of their own beside the table.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/folders.h"

bool MakeFolder(const char* path) {
  if (mkdir(path, 0777) == 0) return true;
  struct stat about;
  // A folder already there counts as made, as does a link to one, since stat follows links. errno
  // is tested first, before stat can change it.
  return errno == EEXIST && stat(path, &about) == 0 && S_ISDIR(about.st_mode);
}

int ListFolder(const char* folder, const char* suffix, char (*names)[FileNameRoom], int most) {
  DIR* dir = opendir(folder);
  if (!dir) return 0;
  const size_t suffixLength = std::strlen(suffix);
  int found = 0;
  while (const dirent* entry = readdir(dir)) {
    const size_t length = std::strlen(entry->d_name);
    // A name that is only the suffix is passed over; testing the length first also keeps the
    // subtraction below from wrapping.
    if (length <= suffixLength || length >= FileNameRoom ||
        std::strcmp(entry->d_name + length - suffixLength, suffix) != 0)
      continue;
    char path[4096];
    struct stat about;
    // lstat does not follow links, so a link is left out even when it leads to a plain file.
    if (std::snprintf(path, sizeof path, "%s/%s", folder, entry->d_name) >= int(sizeof path) ||
        lstat(path, &about) != 0 || !S_ISREG(about.st_mode))
      continue;
    // Counting goes on past most: with room for 10 and 12 matches, 12 is returned but 10 names are
    // filled, the first that readdir gave, not the first in sorted order.
    if (found < most) std::memcpy(names[found], entry->d_name, length + 1);
    ++found;
  }
  closedir(dir);
  const int kept = found < most ? found : most;
  std::qsort(names, size_t(kept), sizeof names[0],
             [](const void* a, const void* b) { return std::strcmp(static_cast<const char*>(a), static_cast<const char*>(b)); });
  return found;
}

// A file already gone counts as removed.
bool RemoveFile(const char* path) { return unlink(path) == 0 || errno == ENOENT; }
