// The two fonts, DrawText, the digit cells and the three number forms.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "data/fonts.h"
#include "display/text.h"
#include "support.h"

class TextTest : public GameTest {};

// A busy background, so that transparency and opacity both show.
static void FillPattern() {
  // The values run from 1 to 200 and are never 0, so an opaque black pixel always differs from the
  // background. The pattern depends only on x and y, so filling again restores exactly the same
  // picture.
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x) Pixel(x, y) = uint8_t(1 + (x * 7 + y * 3) % 200);
}

// Returns a copy that later drawing can't change. Pixel (x, y) is at index y * 320 + x.
static std::vector<uint8_t> Snapshot() { return std::vector<uint8_t>(Framebuffer, Framebuffer + ScreenBytes); }

// Expects the glyph as consecutive rows of eight bytes. Comparing strings makes a failed check
// print the shape itself.
static std::vector<std::string> Picture(const uint8_t* glyph, int rows) {
  std::vector<std::string> out;
  for (int r = 0; r < rows; ++r) {
    std::string line;
    for (int c = 0; c < 8; ++c) line += glyph[r * 8 + c] ? '#' : '.';
    out.push_back(line);
  }
  return out;
}

// The index is not checked. '[', '\\' and ']' directly follow 'Z', at 26, 27 and 28.
static const uint8_t* Letter(char ch) { return &LetterFont[ch - 'A'][0][0]; }
// ':' follows '9' at index 10. The minus is not in this table but in DigitMinusGlyph.
static const uint8_t* Digit(char ch) { return &DigitFont[ch - '0'][0][0]; }

// clang-format off
TEST(FontData, FixedGlyphsAreExact) {
  EXPECT_EQ(Picture(Letter('A'), 10), (std::vector<std::string>{
                                          "...#....", "..#.#...", "..#.#...", "..#.#...", "..###...",
                                          ".#...#..", ".#...#..", ".#...#..", "#.....#.", "#.....#.",
                                      }));
  EXPECT_EQ(Picture(Letter('['), 10), (std::vector<std::string>{
                                          "........", "........", "...##...", "...##...", "........",
                                          "........", "...##...", "...##...", "........", "........",
                                      }));
  EXPECT_EQ(Picture(Letter('\\'), 10), (std::vector<std::string>{
                                           "........", "....#...", "....##..", ".....##.", "########",
                                           "########", ".....##.", "....##..", "....#...", "........",
                                       }));
  EXPECT_EQ(Picture(Letter(']'), 10), std::vector<std::string>(10, "........"));
  EXPECT_EQ(Picture(Digit('0'), 8), (std::vector<std::string>{
                                        "..####..", ".#....#.", "#......#", "#......#",
                                        "#......#", "#......#", ".#....#.", "..####..",
                                    }));
  EXPECT_EQ(Picture(Digit(':'), 8), std::vector<std::string>(8, "........"));
}
// clang-format on

TEST(FontData, LettersFillTheirCellAndKeepTheEighthColumnEmptyButForG) {
  for (char ch = 'A'; ch <= 'Z'; ++ch) {
    SCOPED_TRACE(std::string(1, ch));
    int top = 0, bottom = 0, eighth = 0;
    for (int r = 0; r < 10; ++r)
      for (int c = 0; c < 8; ++c) {
        const uint8_t v = LetterFont[ch - 'A'][r][c];
        // Glyph bytes must be 0 or 1, because other checks add them up to count ink.
        ASSERT_LE(v, 1);
        top += r == 0 && v;
        bottom += r == 9 && v;
        eighth += c == 7 && v;
      }
    EXPECT_GT(top, 0) << "no ink in row 1";
    EXPECT_GT(bottom, 0) << "no ink in row 10";
    // Text cells are 8 pixels apart, so an empty eighth column separates a letter from the next
    // one. G is the one letter that uses it.
    if (ch == 'G') {
      EXPECT_GT(eighth, 0);
    } else {
      EXPECT_EQ(eighth, 0);
    }
  }
}

TEST(FontData, DigitsAndMinusAreInkOnlyAndDistinct) {
  std::vector<std::vector<std::string>> seen;
  for (char ch = '0'; ch <= '9'; ++ch) {
    SCOPED_TRACE(std::string(1, ch));
    int top = 0, bottom = 0, eighth = 0;
    for (int r = 0; r < 8; ++r)
      for (int c = 0; c < 8; ++c) {
        const uint8_t v = DigitFont[ch - '0'][r][c];
        ASSERT_LE(v, 1);
        top += r == 0 && v;
        bottom += r == 7 && v;
        eighth += c == 7 && v;
      }
    EXPECT_GT(top, 0);
    EXPECT_GT(bottom, 0);
    // Only 0 and 3 are required to reach the eighth column; the other digits are left free to do
    // so or not.
    if (ch == '0' || ch == '3') {
      EXPECT_GT(eighth, 0);
    }
    seen.push_back(Picture(Digit(ch), 8));
  }
  int ink = 0;
  for (int r = 0; r < 8; ++r)
    for (int c = 0; c < 8; ++c) {
      ASSERT_LE(DigitMinusGlyph[r][c], 1);
      ink += DigitMinusGlyph[r][c];
    }
  EXPECT_GT(ink, 0);
  seen.push_back(Picture(&DigitMinusGlyph[0][0], 8));
  // Compares each pair once. Indices 0 to 9 are the digits and 10 is the minus.
  for (size_t i = 0; i < seen.size(); ++i)
    for (size_t j = i + 1; j < seen.size(); ++j) EXPECT_NE(seen[i], seen[j]) << i << " and " << j;
}

// What DrawText must leave: the background, with colour at every ink pixel
// of character i at (x + 8i + c, y + r).
static void ExpectTextDrawn(const std::vector<uint8_t>& before, const std::string& s, int x, int y, uint8_t colour) {
  std::vector<uint8_t> expected = before;
  // Characters count from 1, so the first cell starts at x + 8 + 1 = x + 9, not at x.
  for (size_t i = 1; i <= s.size(); ++i) {
    const uint8_t ch = uint8_t(s[i - 1]);
    // A code outside the font leaves the background alone but still takes up its 8 pixels, since i
    // moves on. The unsigned cast above keeps codes such as 200 from turning negative.
    if (ch < 'A' || ch > ']') continue;
    for (int r = 1; r <= 10; ++r)
      for (int c = 1; c <= 8; ++c)
        if (LetterFont[ch - 'A'][r - 1][c - 1]) expected[size_t((y + r) * 320 + x + 8 * int(i) + c)] = colour;
  }
  // Comparing inside EXPECT_TRUE keeps a failure from printing both screens byte by byte.
  EXPECT_TRUE(Snapshot() == expected) << "text \"" << s << "\" at " << x << "," << y;
}

TEST_F(TextTest, TextIsDrawnTransparentlyAtTheCursor) {
  FillPattern();
  const auto before = Snapshot();
  TextCursor = {150, 110, 44};
  DrawText("G");
  // The first cell is x + 9 .. x + 16, y + 1 .. y + 10; G's crossbar reaches its last column.
  int minX = 999, maxX = -1, minY = 999, maxY = -1;
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x)
      if (Pixel(x, y) != before[size_t(y * 320 + x)]) {
        // The extreme start values let the first changed pixel set all four limits. A pixel whose
        // background already had colour 44 does not count as changed.
        minX = std::min(minX, x), maxX = std::max(maxX, x);
        minY = std::min(minY, y), maxY = std::max(maxY, y);
      }
  EXPECT_EQ(minX, 159);
  EXPECT_EQ(maxX, 166);
  EXPECT_EQ(minY, 111);
  EXPECT_EQ(maxY, 120);

  // The refill wipes the G and brings back the picture held in before, so that snapshot still
  // serves.
  FillPattern();
  TextCursor = {20, 40, 12};
  DrawText("BY[]VELQUARDON\\");
  ExpectTextDrawn(before, "BY[]VELQUARDON\\", 20, 40, 12);
  // Drawing must not advance the cursor; a caller can draw again at the same place without setting
  // it.
  EXPECT_EQ(TextCursor.X, 20);
  EXPECT_EQ(TextCursor.Y, 40);
  EXPECT_EQ(TextCursor.Colour, 12);
}

TEST_F(TextTest, BlanksEmptyTextsAndForeignCodesChangeNothing) {
  FillPattern();
  const auto before = Snapshot();
  TextCursor = {100, 100, 15};
  DrawText("");
  EXPECT_TRUE(Snapshot() == before);
  // ']' is in the font but has no ink, so this takes the normal drawing path and still changes
  // nothing.
  DrawText("]]]]");
  EXPECT_TRUE(Snapshot() == before);
  // None of these is in the letter font; the "A" after them still lands in its own place.
  const std::string foreign = std::string("a0@^{ ") + char(0) + char(200) + char(255) + "A";
  DrawText(foreign);
  ExpectTextDrawn(before, foreign, 100, 100, 15);
}

TEST_F(TextTest, OnlyTheLowByteOfTheColourIsUsed) {
  // 0x0135 must draw as 0x35; the high byte is dropped.
  TextCursor = {0, 0, int16_t(0x0135)};
  DrawText("I");
  int ink = 0;
  for (const auto& row : LetterFont['I' - 'A'])
    for (uint8_t v : row) ink += v;
  // The area holds the whole cell, x 9..16 and y 1..10, so the count must equal the ink in the
  // glyph.
  EXPECT_EQ(CountColour(0, 0, 30, 20, 0x35), ink);
}

TEST_F(TextTest, LaterTextWinsOnlyUnderItsInk) {
  TextCursor = {30, 60, 40};
  DrawText("HELLO");
  const auto first = Snapshot();
  TextCursor = {31, 60, 50};
  DrawText("HELLO");
  int both = 0;
  for (int y = 55; y < 80; ++y)
    for (int x = 30; x < 90; ++x) {
      const int i = y * 320 + x;
      // The second drawing is the first moved one pixel right.
      const bool secondInk = first[size_t(i - 1)] == 40;
      const uint8_t want = secondInk ? 50 : first[size_t(i)];
      ASSERT_EQ(Pixel(x, y), want) << x << "," << y;
      both += secondInk && first[size_t(i)] == 40;
    }
  // Without a shared ink pixel the loop would never have seen new text replace old.
  EXPECT_GT(both, 0) << "the two drawings should overlap somewhere";
}

// Reads back the digit cell whose anchor is (x, y): the character whose glyph
// it shows ("-" for the minus), or "?" for anything not a clean cell.
static char ReadCell(int x, int y) {
  // All 64 pixels must match, ink in colour 11 and the rest black. Background showing through or
  // ink left from an earlier digit makes the cell unreadable.
  auto matches = [&](const uint8_t* glyph) {
    for (int r = 1; r <= 8; ++r)
      for (int c = 1; c <= 8; ++c)
        if (Pixel(x + c, y + r) != (glyph[(r - 1) * 8 + c - 1] ? 11 : 0)) return false;
    return true;
  };
  // The loop includes ':', whose glyph is blank, so an entirely black cell reads as ':' and not as
  // '?'.
  for (char ch = '0'; ch <= ':'; ++ch)
    if (matches(Digit(ch))) return ch;
  if (matches(&DigitMinusGlyph[0][0])) return '-';
  return '?';
}

static std::string ReadCells(int count, int x0, int y0) {
  std::string s;
  // Cell i is anchored at x0 + 8i with i from 1, so the first cell's pixels start at x0 + 9.
  for (int i = 1; i <= count; ++i) s += ReadCell(x0 + 8 * i, y0);
  return s;
}

TEST_F(TextTest, DigitCellsAreOpaqueAndTheColonBlanksTheCell) {
  FillPattern();
  const auto before = Snapshot();
  DrawDigitGlyph('8', 100, 50);
  EXPECT_EQ(ReadCell(100, 50), '8');
  // Drawn straight over the 8: any ink of the 8 that survived would make the cell read '?'.
  DrawDigitGlyph('3', 100, 50);
  EXPECT_EQ(ReadCell(100, 50), '3');
  DrawDigitGlyph(':', 100, 50);
  EXPECT_TRUE(AllColour(101, 51, 108, 58, 0));
  DrawDigitGlyph('-', 100, 50);
  EXPECT_EQ(ReadCell(100, 50), '-');
  // Nothing outside the cell is touched.
  const auto after = Snapshot();
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x)
      if (x < 101 || x > 108 || y < 51 || y > 58) {
        ASSERT_EQ(after[size_t(y * 320 + x)], before[size_t(y * 320 + x)]) << x << "," << y;
      }
}

TEST_F(TextTest, DigitCodesOutsideTheFontDrawNothing) {
  FillPattern();
  const auto before = Snapshot();
  // 44 and 46 are the neighbours of '-' (45), 47 comes just before '0', and 59 just after ':'.
  for (int ch : {0, 32, 43, 44, 46, 47, 59, 65, 127, 255}) {
    DrawDigitGlyph(uint8_t(ch), 40, 40);
    EXPECT_TRUE(Snapshot() == before) << "code " << ch;
  }
}

// Byte 0 holds the length and the characters start at byte 1. Bytes past the new text keep their
// old values, which the cases below rely on.
static void SetNumberText(const std::string& s) {
  NumberText[0] = uint8_t(s.size());
  for (size_t i = 0; i < s.size(); ++i) NumberText[i + 1] = uint8_t(s[i]);
}

// Takes its count from the caller and ignores the length byte, so characters left beyond the
// number can be checked too.
static std::string NumberChars(int count) {
  return std::string(reinterpret_cast<const char*>(NumberText + 1), size_t(count));
}

TEST_F(TextTest, NumberFormsFillTheSharedBufferAndShowTheirCells) {
  enum Form { Plain, TwoDigits, Fixed };
  struct Case {
    const char* name;
    const char* before;  // buffer content before the conversion
    Form form;
    int32_t value;
    int width;          // fixed width, or the count of cells drawn
    int length;         // the length byte afterwards
    const char* chars;  // buffer positions 1.. afterwards
    const char* shown;  // the cells on the screen
  };
  // Fixed width pads with ':' up to the width but does not cut: 100 at width 2 stays whole in the
  // buffer and only the drawing shows 10. Two digits writes 0 to 9 with a leading zero and leaves
  // the length byte as it was, so 5 over "123" gives "053" with length 3. Plain writes only its
  // own characters, so 42 over "98765" leaves "42765".
  const Case cases[] = {
      {"fixed 45 over 123", "123", Fixed, 45, 3, 2, "45:", "45:"},
      {"fixed 35 width 2", "999", Fixed, 35, 2, 2, "359", "35"},
      {"fixed 100 width 2", "", Fixed, 100, 2, 3, "100", "10"},
      {"fixed -5 width 3", "123", Fixed, -5, 3, 2, "-5:", "-5:"},
      {"two digits 5", "123", TwoDigits, 5, 2, 3, "053", "05"},
      {"two digits 0", "7", TwoDigits, 0, 2, 1, "00", "00"},
      {"two digits 9", "", TwoDigits, 9, 2, 0, "09", "09"},
      {"two digits 12", "987", TwoDigits, 12, 2, 2, "127", "12"},
      {"two digits 59", "", TwoDigits, 59, 2, 2, "59", "59"},
      {"two digits -3", "987", TwoDigits, -3, 2, 2, "-37", "-3"},
      {"plain 42 over 98765", "98765", Plain, 42, 2, 2, "42765", "42"},
      {"plain 0", "55", Plain, 0, 1, 1, "05", "0"},
      {"plain -35", "", Plain, -35, 3, 3, "-35", "-35"},
      {"plain INT32 max", "", Plain, INT32_MAX, 10, 10, "2147483647", "2147483647"},
      {"plain INT32 min", "", Plain, INT32_MIN, 11, 11, "-2147483648", "-2147483648"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearScreen();
    // Clears what the previous case left, as SetNumberText writes only as many characters as it is
    // given.
    std::memset(NumberText, 0, sizeof NumberText);
    SetNumberText(c.before);
    // A shown number sits in the cells first, as on the status panel.
    for (int i = 1; i <= 11; ++i) DrawDigitGlyph('8', int16_t(40 + 8 * i), 100);
    switch (c.form) {
      case Plain: NumberPlain(c.value); break;
      case TwoDigits: NumberTwoDigits(c.value); break;
      case Fixed: NumberFixedWidth(c.value, c.width); break;
    }
    EXPECT_EQ(NumberText[0], c.length);
    const std::string chars = c.chars;
    EXPECT_EQ(NumberChars(int(chars.size())), chars);
    // The number of cells comes from the argument, not the length byte: "two digits 9" has length
    // 0 and still shows 09.
    DrawNumberText(c.width, 40, 100);
    EXPECT_EQ(ReadCells(c.width, 40, 100), c.shown);
    // Cells past the count keep what they showed.
    EXPECT_EQ(ReadCells(11, 40, 100).substr(size_t(c.width)), std::string(size_t(11 - c.width), '8'));
  }
}

TEST_F(TextTest, FixedWidthShortensAShownNumber) {
  NumberFixedWidth(123, 3);
  DrawNumberText(3, 200, 20);
  EXPECT_EQ(ReadCells(3, 200, 20), "123");
  // The length drops to 1, but positions 2 and 3 are filled with ':'. Drawn as blank opaque cells,
  // they erase the old 2 and 3.
  NumberFixedWidth(7, 3);
  EXPECT_EQ(NumberText[0], 1);
  EXPECT_EQ(NumberChars(3), "7::");
  DrawNumberText(3, 200, 20);
  EXPECT_EQ(ReadCells(3, 200, 20), "7::");
  // The cells are (x0 + 8i + 1 .. x0 + 8i + 8): the last two are now black.
  EXPECT_TRUE(AllColour(217, 21, 232, 28, 0));
  EXPECT_GT(CountColour(209, 21, 216, 28, 11), 0);
}
