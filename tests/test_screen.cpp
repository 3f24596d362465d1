// The drawing primitives, DrawLine's stepping rule above all: the
// background rays depend on exactly which pixels it plots.
#include <set>
#include <utility>

#include "display/screen.h"
#include "support.h"

using PixelSet = std::set<std::pair<int, int>>;

// Reads the whole framebuffer, so a stray pixel anywhere shows up. Colour 0 counts as unlit, and
// the set makes plotting order irrelevant.
static PixelSet Lit() {
  PixelSet s;
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x)
      if (Pixel(x, y)) s.insert({x, y});
  return s;
}

class ScreenTest : public GameTest {};

// The minor coordinate lags behind: (0,0)-(4,2) ends on (4,1), not (4,2). With equal spans y is
// the major axis, so (0,0)-(4,4) ends on (3,4). Straight lines include both ends, even when given
// from the higher one.
TEST_F(ScreenTest, WorkedLinesPlotExactlyTheirPixels) {
  struct Case {
    int x1, y1, x2, y2;
    PixelSet expected;
  };
  // clang-format off
  const Case cases[] = {
      {0, 0, 4, 2, {{0, 0}, {1, 0}, {2, 0}, {3, 1}, {4, 1}}},
      {0, 0, 4, 4, {{0, 0}, {0, 1}, {1, 2}, {2, 3}, {3, 4}}},
      {7, 7, 7, 7, {{7, 7}}},
      {5, 9, 5, 6, {{5, 6}, {5, 7}, {5, 8}, {5, 9}}},
      {9, 3, 6, 3, {{6, 3}, {7, 3}, {8, 3}, {9, 3}}},
  };
  // clang-format on
  for (const Case& c : cases) {
    ClearScreen();
    DrawLine(int16_t(c.x1), int16_t(c.y1), int16_t(c.x2), int16_t(c.y2), 5);
    EXPECT_EQ(Lit(), c.expected) << c.x1 << "," << c.y1 << " - " << c.x2 << "," << c.y2;
  }
}

// Each line has one end on the screen and one just or well outside it. The line is dropped whole,
// not clipped to its visible part.
TEST_F(ScreenTest, LinesWithAnEndOffTheScreenDrawNothing) {
  const int lines[][4] = {{0, 0, 320, 10}, {5, 5, -1, 5}, {0, 200, 10, 10}, {10, 10, 20, -3}};
  for (const auto& l : lines) {
    ClearScreen();
    DrawLine(int16_t(l[0]), int16_t(l[1]), int16_t(l[2]), int16_t(l[3]), 9);
    EXPECT_TRUE(Lit().empty()) << l[0] << "," << l[1] << " - " << l[2] << "," << l[3];
  }
}

TEST_F(ScreenTest, LongLinesCoverTheirMajorAxisAndStopShortOnTheMinor) {
  DrawLine(160, 100, 0, 0, 3);
  PixelSet up = Lit();
  // One pixel for each column 0..160 makes 161.
  EXPECT_EQ(up.size(), 161u);
  EXPECT_TRUE(up.count({0, 0}));
  EXPECT_TRUE(up.count({160, 99}));
  EXPECT_FALSE(up.count({160, 100}));

  ClearScreen();
  DrawLine(160, 100, 0, 199, 3);
  PixelSet down = Lit();
  // As in the first line, the end with the larger y is missed by one row: 198 here, 99 instead of
  // 100 there.
  EXPECT_TRUE(down.count({0, 198}));
  EXPECT_FALSE(down.count({0, 199}));
}

TEST_F(ScreenTest, ALineFromEitherEndCoversTheSamePixels) {
  const int lines[][4] = {{160, 100, 0, 0},    {160, 100, 319, 37}, {3, 190, 300, 4},
                          {160, 100, 17, 199}, {0, 0, 319, 199},    {250, 10, 251, 190}};
  for (const auto& l : lines) {
    ClearScreen();
    DrawLine(int16_t(l[0]), int16_t(l[1]), int16_t(l[2]), int16_t(l[3]), 1);
    PixelSet forward = Lit();
    ClearScreen();
    DrawLine(int16_t(l[2]), int16_t(l[3]), int16_t(l[0]), int16_t(l[1]), 1);
    EXPECT_EQ(Lit(), forward);
  }
}

TEST_F(ScreenTest, RunsFillBothEndsInEitherOrderAndColoursUseTheLowByte) {
  // The ends come in reverse order, and 274 keeps only its low byte: 274 - 256 = 18. Counting over
  // the full row also catches a run that goes too far.
  DrawHLine(7, 3, 10, 274);
  EXPECT_EQ(CountColour(0, 10, 319, 10, 18), 5);
  EXPECT_TRUE(AllColour(3, 10, 7, 10, 18));
  DrawHLine(4, 4, 12, 6);
  EXPECT_EQ(CountColour(0, 12, 319, 12, 6), 1);
  DrawVLine(30, 50, 40, 2);
  EXPECT_TRUE(AllColour(30, 40, 30, 50, 2));
  EXPECT_EQ(CountColour(30, 0, 30, 199, 2), 11);
  PutPixel(319, 199, 511);
  EXPECT_EQ(Pixel(319, 199), 255);
}

TEST_F(ScreenTest, ClearScreenBlanksEveryByteAndTheModeStartsBlack) {
  for (int i = 0; i < ScreenBytes; ++i) Framebuffer[i] = uint8_t(i);
  ClearScreen();
  EXPECT_TRUE(AllColour(0, 0, 319, 199, 0));

  // Filling with 7 again means the black checked below must come from EnterGraphicsMode, not from
  // the earlier clear.
  for (int i = 0; i < ScreenBytes; ++i) Framebuffer[i] = 7;
  SetVideoMode(TextMode);
  EnterGraphicsMode();
  EXPECT_EQ(SavedVideoMode, TextMode);
  EXPECT_TRUE(AllColour(0, 0, 319, 199, 0));
  RestoreVideoMode();
  EXPECT_EQ(GetVideoMode(), TextMode);
}
