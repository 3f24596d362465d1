/*
 * Byte-level helpers write and read whole files directly, while the save goes through the
 * RecordFile calls, so its result can be compared with plain bytes.
 */
#include "table_files.h"

#include <windows.h>

#include <cstdio>
#include <string>

std::vector<uint8_t> Table(uint8_t fill) { return std::vector<uint8_t>(170, fill); }

void WriteBytes(const char* name, const std::vector<uint8_t>& bytes) {
  std::FILE* f = std::fopen(name, "wb");
  if (!f) return;
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

std::vector<uint8_t> ReadBytes(const char* name) {
  std::vector<uint8_t> bytes;
  std::FILE* f = std::fopen(name, "rb");
  // A file that can't be opened gives the same empty vector as an empty file.
  if (!f) return bytes;
  uint8_t chunk[512];
  size_t n;
  while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) bytes.insert(bytes.end(), chunk, chunk + n);
  std::fclose(f);
  return bytes;
}

int SaveTable(RecordFile& file, const char* name, const std::vector<uint8_t>& table) {
  int result = RecordFileLock(file);
  if (result == IoOk) result = RecordFileCreate(file, name);
  // 170 bytes give offsets 0, 17 up to 153, ten writes; the size must be a multiple of 17, or the
  // last write gets too few bytes.
  for (size_t at = 0; result == IoOk && at < table.size(); at += 17)
    result = RecordFileWrite(file, table.data() + at, 17);
  if (result == IoOk) result = RecordFileFlush(file);
  return result;
}

bool LeftoversBeside(const char* name) {
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA((std::string(name) + ".new-*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return false;
  FindClose(search);
  return true;
}

bool StartProgram(const char* command, PROCESS_INFORMATION& started) {
  // CreateProcessA takes a mutable command line, hence the copy.
  std::string line = command;
  for (int attempt = 0; attempt < 5; ++attempt) {
    STARTUPINFOA start{};
    start.cb = sizeof start;
    // On success the caller owns the process and thread handles in started.
    if (CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &start, &started))
      return true;
    std::printf("starting %s failed (error %lu)\n", command, GetLastError());
    Sleep(200);
  }
  return false;
}
