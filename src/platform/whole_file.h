// Reading a small file whole, as the music kit reads its module. Each
// system has its file behind this.
#pragma once

#include <cstddef>
#include <string>

enum class WholeFile {
  Read,         // data holds the file's bytes
  Missing,      // no such file
  NotAFile,     // a folder, a FIFO, a device: never read, never waited for
  TooLarge,     // larger than the limit: not read
  Empty,        // no bytes at all
  Unreadable,   // no permission, or the reading failed
  OutOfMemory,  // no room for its bytes
};

// Reads the plain file `name` into memory when it holds at most `limit`
// bytes. The open never waits, so a FIFO or a device in its place is
// refused at once. On Read, `data` holds `size` bytes from std::malloc, for
// the caller to free; otherwise it is null.
WholeFile ReadWholeFile(const char* name, size_t limit, void*& data, size_t& size);

enum class FileWrite {
  Written,
  Exists,  // the file is there already, and was left alone
  Failed,
};

// Writes a small file whole. With replace, the bytes go to a new file
// beside it, flushed to the disk and renamed over the old one, as the
// table's saves go: a crash or a kill at any moment leaves the old file or
// the new one, whole. Without, the file is made only where there is none,
// and an existing one is never touched. Failed with why in a few words.
FileWrite WriteWholeFile(const char* name, const void* data, size_t size, bool replace, std::string& why);
