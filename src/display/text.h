// Words in the 8 x 10 letter font and numbers in the 8 x 8 digit font.
// Texts use the reduced alphabet: A..Z, "]" a blank, "[" a colon mark,
// "\" the menu pointer.
#pragma once

#include <cstdint>
#include <string_view>

struct TextCursorState {
  int16_t X;
  int16_t Y;
  int16_t Colour;  // low byte used
};
extern TextCursorState TextCursor;

// The shared number buffer: NumberText[0] the length, 1..255 the characters.
extern uint8_t NumberText[256];

// Draws s at TextCursor, transparently: only ink pixels change.
void DrawText(std::string_view s);
// One opaque digit cell: (x + 1 .. x + 8, y + 1 .. y + 8), 11 on black.
void DrawDigitGlyph(uint8_t ch, int16_t x, int16_t y);

// The three number forms. Each leaves the characters past its own length
// as they were.
void NumberPlain(int32_t value);                  // decimal conversion
void NumberTwoDigits(int32_t value);              // "05" for 5; plain from 10 on
void NumberFixedWidth(int32_t value, int width);  // positions 2..width preset to ":"

// Draws NumberText positions 1..count with DrawDigitGlyph at (x0 + 8i, y0).
void DrawNumberText(int count, int16_t x0, int16_t y0);
