// A replay's file, read whole and written as the table is: a new file
// beside it, flushed and renamed over it, never a torn one.
#pragma once

#include <cstddef>
#include <cstdint>

enum class ReplayFileRead : uint8_t { Read, Missing, NotAFile, TooLarge, Unreadable };
// On Read, data holds size bytes, for ReleaseReplayFile.
ReplayFileRead ReadReplayFile(const char* path, void*& data, size_t& size);
void ReleaseReplayFile(void* data);
bool ReplayFileExists(const char* path);
bool WriteReplayFile(const char* path, const uint8_t* bytes, size_t size);
