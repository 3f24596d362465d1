// Placeholder until the fonts land.
#include "data/fonts.h"
const uint8_t LetterFont[29][10][8] = {};
const uint8_t DigitFont[11][8][8] = {};
const uint8_t DigitMinusGlyph[8][8] = {};
