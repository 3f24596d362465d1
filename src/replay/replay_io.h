// A replay's file, read whole, and written whole under a name of its own:
// a new file beside it, flushed and given the name only where nothing is
// there, never a torn one and never over another.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/whole_file.h"

enum class ReplayFileRead : uint8_t { Read, Missing, NotAFile, TooLarge, Unreadable };
// On Read, data holds size bytes, for ReleaseReplayFile.
ReplayFileRead ReadReplayFile(const char* path, void*& data, size_t& size);
void ReleaseReplayFile(void* data);
// Exists when the name is taken (by another copy's replay meanwhile);
// Failed with the system's reason in why.
FileWrite WriteNewReplayFile(const char* path, const uint8_t* bytes, size_t size, std::string& why);
