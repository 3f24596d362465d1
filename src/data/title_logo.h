// The title lettering: a 30 x 288 one-bit outline picture and the dots
// that close its corner gaps after the fill.
#pragma once

#include <cstdint>

// [row 0..29][column 1..288], 1 = outline.
extern const uint8_t TitleLogo[30][289];

constexpr int TitleDotCount = 22;
// Dots 1..22.
extern const int16_t TitleDotX[TitleDotCount + 1];
extern const uint8_t TitleDotY[TitleDotCount + 1];
