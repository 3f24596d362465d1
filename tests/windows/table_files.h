// What the Windows record-file tests share: tables of bytes, files read and
// written whole, and a save made the way the game makes one.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/platform.h"

std::vector<uint8_t> Table(uint8_t fill);
void WriteBytes(const char* name, const std::vector<uint8_t>& bytes);
std::vector<uint8_t> ReadBytes(const char* name);
// The save's lock, ten 17-byte records to the new contents, flushed.
int SaveTable(RecordFile& file, const char* name, const std::vector<uint8_t>& table);
// Whether a new file of a save is still lying beside the table.
bool LeftoversBeside(const char* name);
