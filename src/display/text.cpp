// Placeholder until the fonts land.
#include "display/text.h"
TextCursorState TextCursor;
uint8_t NumberText[256];
void DrawText(std::string_view) {}
void DrawDigitGlyph(uint8_t, int16_t, int16_t) {}
void NumberPlain(int32_t) {}
void NumberTwoDigits(int32_t) {}
void NumberFixedWidth(int32_t, int) {}
void DrawNumberText(int, int16_t, int16_t) {}
