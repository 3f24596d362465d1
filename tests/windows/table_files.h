// What the Windows record-file tests share: tables of bytes, files read and
// written whole, and a save made the way the game makes one.
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

#include "platform/files.h"

std::vector<uint8_t> Table(uint8_t fill);
void WriteBytes(const char* name, const std::vector<uint8_t>& bytes);
std::vector<uint8_t> ReadBytes(const char* name);
// The save's lock, ten 17-byte records to the new contents, flushed.
int SaveTable(RecordFile& file, const char* name, const std::vector<uint8_t>& table);
// Starts another program (a second copy of a test). Wine's process start
// now and then fails once under a heavy load: it is tried a few times.
bool StartProgram(const char* command, PROCESS_INFORMATION& started);
// Whether a new file of a save is still lying beside the table.
bool LeftoversBeside(const char* name);
