/*
 * Paints words and numbers pixel by pixel through PutPixel. DrawText reads TextCursor but does not
 * move it, so callers advance it themselves. Numbers take two steps: a number form fills
 * NumberText, then DrawNumberText paints as many characters as its caller asks for, whatever the
 * stored length.
 */
#include "display/text.h"

#include "data/fonts.h"
#include "display/screen.h"

TextCursorState TextCursor;
uint8_t NumberText[256];

void DrawText(std::string_view s) {
  const int16_t x = TextCursor.X, y = TextCursor.Y, colour = TextCursor.Colour;
  // Counted from 1, so the first letter's cell starts at X + 9; the erasing in ReadName depends on
  // that.
  for (size_t i = 1; i <= s.size(); ++i) {
    const uint8_t ch = uint8_t(s[i - 1]);
    // No caller passes anything else; a stray code must not read past the font.
    if (ch < 'A' || ch > ']') continue;
    const uint8_t(&glyph)[10][8] = LetterFont[ch - 'A'];
    for (int c = 1; c <= 8; ++c)
      for (int r = 1; r <= 10; ++r)
        if (glyph[r - 1][c - 1] == 1) PutPixel(int16_t(x + 8 * int(i) + c), int16_t(y + r), colour);
  }
}

void DrawDigitGlyph(uint8_t ch, int16_t x, int16_t y) {
  const uint8_t(*glyph)[8];
  if (ch >= '0' && ch <= ':')
    glyph = DigitFont[ch - '0'];
  else if (ch == '-')
    glyph = DigitMinusGlyph;
  else
    return;
  for (int c = 1; c <= 8; ++c)
    for (int r = 1; r <= 8; ++r) {
      const int16_t px = int16_t(x + c), py = int16_t(y + r);
      // Black first, so a new digit wipes the one under it.
      PutPixel(px, py, 0);
      if (glyph[r - 1][c - 1] == 1) PutPixel(px, py, 11);
    }
}

void NumberPlain(int32_t value) {
  // Worked in 64 bits so the most negative value has a magnitude too.
  int64_t magnitude = value < 0 ? -int64_t(value) : int64_t(value);
  // Ten are enough: the largest magnitude is 2147483648.
  uint8_t digits[10];
  int count = 0;
  do {
    digits[count++] = uint8_t('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude > 0);
  int length = 0;
  if (value < 0) NumberText[++length] = '-';
  while (count > 0) NumberText[++length] = digits[--count];
  // Only the new length's characters change: the number forms rely on it.
  NumberText[0] = uint8_t(length);
}

void NumberTwoDigits(int32_t value) {
  if (value >= 0 && value <= 9) {
    // The length in NumberText[0] is not set here, so callers draw a fixed count of 2.
    NumberText[1] = '0';
    NumberText[2] = uint8_t('0' + value);
  } else {
    NumberPlain(value);
  }
}

void NumberFixedWidth(int32_t value, int width) {
  // Preset before the conversion, which overwrites only what it needs: 7 at width 2 gives "7:",
  // and the blank cell wipes the second digit of an earlier 12.
  for (int i = 2; i <= width && i <= 255; ++i) NumberText[i] = ':';
  NumberPlain(value);
}

void DrawNumberText(int count, int16_t x0, int16_t y0) {
  for (int i = 1; i <= count && i <= 255; ++i) DrawDigitGlyph(NumberText[i], int16_t(x0 + 8 * i), y0);
}
