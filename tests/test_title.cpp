// The title: the logo fill, the gap-closing dots and the colour sweep.
#include <array>
#include <cstring>
#include <string>

#include "data/title_logo.h"
#include "display/palette.h"
#include "display/text.h"
#include "frontend/title.h"
#include "platform/machine.h"
#include "support.h"

class TitleTest : public GameTest {};

static std::array<uint8_t, 3> Entry(int i) {
  uint8_t r, g, b;
  GetPaletteColor(uint8_t(i), r, g, b);
  return {r, g, b};
}

static std::array<uint8_t, 3> DefaultEntry(int i) {
  return {DefaultVgaPalette[i][0], DefaultVgaPalette[i][1], DefaultVgaPalette[i][2]};
}

// A logo row from a picture: '#' outline, anything else background, from
// column 1 on. The filled row reads back '#' outline, ':' inside, '.' outside.
static std::string FillRow(const std::string& cells, int16_t y) {
  uint8_t row[289] = {};
  for (size_t i = 0; i < cells.size(); ++i) row[i + 1] = cells[i] == '#';
  DrawTitleRow(row, y);
  std::string out;
  for (size_t i = 0; i < cells.size() + 2; ++i) {
    const uint8_t p = Pixel(int(i) + 11, y);
    out += p == 1 ? '#' : p == y ? ':' : p == 0 ? '.' : '?';
  }
  return out;
}

TEST_F(TitleTest, RowFillFlipsOnlyAfterOneCellRuns) {
  struct Case {
    const char* cells;
    const char* filled;
  };
  // clang-format off
  const Case cases[] = {
      // a row that opens on background is outside at once
      {"..#...#..", "..#:::#...."},
      // a row that opens on outline is inside after that first run, however wide
      {"#...#..", "#:::#...."},
      {"###...#..", "###:::#...."},
      // a wider run is a stroke the scan runs along: no flip on either side
      {".#..####..#.", ".#::####::#..."},
      {".####..#..#..", ".####..#::#...."},
      // a corner gap: leaving the one-cell stroke flips, the stroke after it does not
      {".#..#.#####..", ".#::#.#####...."},
      {".#####.#..#..", ".#####.#::#...."},
      // two one-cell runs side by side by a gap flip twice
      {".#.#..", ".#:#...."},
  };
  // clang-format on
  for (const Case& c : cases) {
    ClearScreen();
    EXPECT_EQ(FillRow(c.cells, 63), c.filled) << c.cells;
  }
}

TEST_F(TitleTest, RowFillPaintsTheWholeLogoWidthAndNothingElse) {
  std::memset(Framebuffer, 7, sizeof Framebuffer);
  uint8_t row[289] = {};
  row[1] = row[288] = 1;
  DrawTitleRow(row, 70);
  EXPECT_EQ(Pixel(10, 70), 7);
  EXPECT_EQ(Pixel(299, 70), 7);
  EXPECT_EQ(Pixel(11, 70), 1);
  EXPECT_EQ(Pixel(298, 70), 1);
  EXPECT_TRUE(AllColour(12, 70, 297, 70, 70));
  EXPECT_EQ(CountColour(0, 0, 319, 199, 7), ScreenBytes - 288);
}

TEST_F(TitleTest, LogoFillsEveryLetterAndNothingOutside) {
  ShowTitle();
  int interior = 0;
  for (int y = 50; y <= 79; ++y) {
    for (int x = 11; x <= 298; ++x) {
      const uint8_t p = Pixel(x, y);
      ASSERT_TRUE(p == 0 || p == 1 || p == y) << "(" << x << ", " << y << ") = " << int(p);
      if (p != y) continue;
      ++interior;
      // The inside is walled off by the outline everywhere.
      EXPECT_NE(Pixel(x - 1, y), 0) << "(" << x << ", " << y << ")";
      EXPECT_NE(Pixel(x + 1, y), 0) << "(" << x << ", " << y << ")";
      EXPECT_NE(Pixel(x, y - 1), 0) << "(" << x << ", " << y << ")";
      EXPECT_NE(Pixel(x, y + 1), 0) << "(" << x << ", " << y << ")";
    }
  }
  EXPECT_GT(interior, 30 * 288 / 4);

  // The letters stand apart, with clear columns between them.
  int letters = 0;
  for (int c = 1; c <= 288;) {
    bool used = false;
    for (int r = 0; r < 30; ++r) used |= TitleLogo[r][c] == 1;
    if (!used) {
      ++c;
      continue;
    }
    const int from = c;
    for (;;) {
      bool next = false;
      for (int r = 0; r < 30 && c <= 288; ++r) next |= TitleLogo[r][c] == 1;
      if (!next) break;
      ++c;
    }
    ++letters;
    int inside = 0;
    for (int y = 50; y <= 79; ++y)
      for (int x = from + 10; x < c + 10; ++x) inside += Pixel(x, y) == y;
    EXPECT_GT(inside, 100) << "letter " << letters << " at columns " << from << ".." << c - 1;
  }
  EXPECT_EQ(letters, 9);  // BLOCKWELL
}

TEST_F(TitleTest, DotsCloseOneCellGapsBetweenOutlineCells) {
  for (int d = 1; d <= TitleDotCount; ++d) {
    const int c = TitleDotX[d] - 10, r = TitleDotY[d] - 50;
    ASSERT_TRUE(c >= 2 && c <= 287 && r >= 0 && r <= 29) << "dot " << d;
    EXPECT_EQ(TitleLogo[r][c], 0) << "dot " << d;
    EXPECT_EQ(TitleLogo[r][c - 1], 1) << "dot " << d;
    EXPECT_EQ(TitleLogo[r][c + 1], 1) << "dot " << d;
    for (int e = 1; e < d; ++e) EXPECT_FALSE(TitleDotX[e] == TitleDotX[d] && TitleDotY[e] == TitleDotY[d]);
  }
}

TEST_F(TitleTest, DotsComeAfterTheFillAndChangeNothingElse) {
  for (int16_t y = 50; y <= 79; ++y) DrawTitleRow(TitleLogo[y - 50], y);
  static uint8_t fillOnly[ScreenBytes];
  std::memcpy(fillOnly, Framebuffer, sizeof fillOnly);
  ClearScreen();
  ShowTitle();
  int changed = 0;
  for (int y = 50; y <= 79; ++y) {
    for (int x = 0; x <= 319; ++x) {
      if (Pixel(x, y) == fillOnly[y * 320 + x]) continue;
      ++changed;
      bool isDot = false;
      for (int d = 1; d <= TitleDotCount; ++d) isDot |= TitleDotX[d] == x && TitleDotY[d] == y;
      EXPECT_TRUE(isDot) << "(" << x << ", " << y << ")";
      EXPECT_EQ(Pixel(x, y), 1);
    }
  }
  EXPECT_EQ(changed, TitleDotCount);
}

TEST_F(TitleTest, ShowTitleDarkensTheFillColoursAndSetsTheCreditCursor) {
  ShowTitle();
  for (int i = 50; i <= 79; ++i) EXPECT_EQ(Entry(i), (std::array<uint8_t, 3>{0, 0, 0})) << "entry " << i;
  EXPECT_EQ(Entry(49), DefaultEntry(49));
  EXPECT_EQ(Entry(80), DefaultEntry(80));
  EXPECT_EQ(TextCursor.X, 150);
  EXPECT_EQ(TextCursor.Y, 110);
  EXPECT_EQ(TextCursor.Colour, 1);
}

// The band of the sweep centred on i and i + 1, black everywhere else in 50..80.
static void ExpectBandAt(int i) {
  const std::array<uint8_t, 3> black{0, 0, 0}, dim{10, 20, 30}, middle{20, 30, 40}, bright{40, 50, 60};
  for (int e = 50; e <= 80; ++e) {
    std::array<uint8_t, 3> want = black;
    if (e == i - 2 || e == i + 3) want = dim;
    if (e == i - 1 || e == i + 2) want = middle;
    if (e == i || e == i + 1) want = bright;
    EXPECT_EQ(Entry(e), want) << "entry " << e << " with the band at " << i;
  }
}

TEST_F(TitleTest, KeyAlreadyWaitingStillSeesTheFirstSweepWhole) {
  HeadlessQueueKey(0, 13, 28);
  ShowTitle();
  const int64_t start = HeadlessNow();
  PulseTitle();
  // 24 steps down 22 ms apart, 24 up 15 ms apart, then the first step of
  // the next sweep down.
  EXPECT_EQ(HeadlessNow() - start, 888000);
  ExpectBandAt(53);
  EXPECT_TRUE(KeyWaiting());
  EXPECT_EQ(GetKey(), 13);
}

TEST_F(TitleTest, LaterKeyStopsTheSweepAtTheNextStep) {
  // The second sweep down steps at 888, 910, ... ms; the key of 1000 ms is
  // seen at the step of 1020 ms, the seventh, band at 59.
  HeadlessQueueKey(1000000, 'x', 0);
  ShowTitle();
  PulseTitle();
  EXPECT_EQ(HeadlessNow(), 1020000);
  ExpectBandAt(59);
  EXPECT_TRUE(KeyWaiting());
}

TEST_F(TitleTest, WholeTitleLeavesTheDefaultColoursAndEntryEightyBlack) {
  HeadlessQueueKey(0, 13, 28);
  CaptureTitleColours();
  ClearScreen();
  ShowTitle();
  PulseTitle();
  FadeInTitleColours();
  for (int i = 45; i <= 79; ++i) EXPECT_EQ(Entry(i), DefaultEntry(i)) << "entry " << i;
  EXPECT_EQ(Entry(80), (std::array<uint8_t, 3>{0, 0, 0}));
  EXPECT_EQ(Entry(81), DefaultEntry(81));
}
