// What the fuzz targets share: a scratch folder to run in, and the keys a
// player can type, picked by a byte.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Moves into a scratch folder of this process, made on the first call (in
// TMPDIR, when set) and removed when the process ends by exit.
void EnterScratchFolder();
void WriteWholeFile(const char* name, const uint8_t* data, size_t size);
void WriteBlankHighScores();
// A key of the game's world for a byte: letters, digits, Enter, Esc, space,
// Backspace, S, the cursor keys, and now and then any code at all.
void KeyForByte(uint8_t b, uint8_t& ascii, uint8_t& scan);
