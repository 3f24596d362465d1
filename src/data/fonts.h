// The two bitmap fonts, 1 = ink.
#pragma once

#include <cstdint>

// Codes 65..93: "A".."Z", "[", "\", "]". [glyph][row 0..9][column 0..7].
extern const uint8_t LetterFont[29][10][8];
// Codes 48..58: "0".."9", ":" (blank). [glyph][row 0..7][column 0..7].
extern const uint8_t DigitFont[11][8][8];
// The minus sign of a negative number, in the digit font's style.
extern const uint8_t DigitMinusGlyph[8][8];
