// Placeholder until the lettering lands.
#include "data/title_logo.h"
const uint8_t TitleLogo[30][289] = {};
const int16_t TitleDotX[TitleDotCount + 1] = {};
const uint8_t TitleDotY[TitleDotCount + 1] = {};
