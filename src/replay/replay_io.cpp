/*
 * Turns the results of the whole-file platform calls into the replay's own, with reads capped at
 * ReplayMostFileBytes. A buffer from ReadReplayFile stays the caller's until it is handed to
 * ReleaseReplayFile.
 */
#include "replay/replay_io.h"

#include <cstdlib>

#include "platform/platform.h"
#include "platform/whole_file.h"
#include "replay/replay_file.h"

ReplayFileRead ReadReplayFile(const char* path, void*& data, size_t& size) {
  switch (ReadWholeFile(path, ReplayMostFileBytes, data, size)) {
    case WholeFile::Read: return ReplayFileRead::Read;
    case WholeFile::Missing: return ReplayFileRead::Missing;
    case WholeFile::NotAFile: return ReplayFileRead::NotAFile;
    case WholeFile::TooLarge: return ReplayFileRead::TooLarge;
    // An empty file is no replay: the decoder says so.
    case WholeFile::Empty:
      // The caller may release this like any other read: free does nothing with null.
      data = nullptr;
      size = 0;
      return ReplayFileRead::Read;
    case WholeFile::Unreadable:
    case WholeFile::OutOfMemory: break;
  }
  return ReplayFileRead::Unreadable;
}

void ReleaseReplayFile(void* data) { std::free(data); }

FileWrite WriteNewReplayFile(const char* path, const uint8_t* bytes, size_t size, std::string& why) {
  return WriteNewWholeFile(path, bytes, size, why);
}
