// Reading and writing a small file whole, as the music kit reads its module
// and the settings, replays and pictures are written. Each system has its
// file behind this.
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

// Writes a small file whole. The bytes go to a new file of the program's
// own beside it (name + ".new-XXXXXX" on POSIX systems, name + ".new-PID"
// on Windows), flushed to the disk and only then given the name, as the
// table's saves go: a crash or a kill at any moment leaves the old file or
// the new one, whole. With replace, only a plain file is replaced: a
// folder, a FIFO or a device at the name is never opened, written or
// removed (Failed). Without, the name is given only where there is none,
// and an existing file or link is never touched (Exists). Failed with the
// system's reason in why; on any failure only the new file is removed.
FileWrite WriteWholeFile(const char* name, const void* data, size_t size, bool replace, std::string& why);

// As WriteWholeFile without replace, for files other programs and users of
// a shared folder read (replays, pictures): the mode the folder's users
// would get of a file made there (0666 less the umask).
FileWrite WriteNewWholeFile(const char* name, const void* data, size_t size, std::string& why);

// The new files that writes killed before their rename left in folder:
// every plain file named NAME plus this system's new-file mark (and on
// Windows the table's ".new-%06x" as well), where own(NAME) holds, last
// changed more than five minutes ago (a write under way in another copy is
// younger), removed. Nothing of another name is touched.
void RemoveLeftoverNewFiles(const char* folder, bool (*own)(const char* name));
// The same for the new files of one file's writes, beside it.
void RemoveLeftoversOf(const char* file);
