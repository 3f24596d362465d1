// The 31 background styles and their generators.
#include <array>
#include <cstring>
#include <set>

#include "display/backgrounds.h"
#include "support.h"

class BackgroundTest : public GameTest {
 protected:
  void Fill(uint8_t colour) { std::memset(Framebuffer, colour, sizeof Framebuffer); }

  void Draw(int16_t style) {
    BackgroundStyle = style;
    DrawBackground();
  }
};

TEST_F(BackgroundTest, ProbesOfTheStyles) {
  struct Probe {
    int16_t style;
    int x, y;
    uint8_t colour;
  };
  // clang-format off
  const Probe probes[] = {
      {0, 0, 0, 0},      {0, 319, 199, 0},
      // the index pattern, pixel (0, 0) written last
      {1, 0, 0, 0},      {1, 255, 0, 255},   {1, 0, 1, 64},     {1, 319, 199, 255},
      // vertical bands truncate: the last band is 8 columns wide
      {3, 0, 0, 18},     {3, 311, 100, 30},  {3, 312, 100, 31}, {3, 319, 199, 31},
      // horizontal bands round: the first band is 12 rows high
      {4, 0, 11, 18},    {4, 319, 12, 19},   {4, 0, 199, 26},   {10, 5, 190, 60},
      // the border frame is already first + 1; its bottom row and right
      // column fall off the screen, so the next frame shows there
      {5, 100, 0, 106},  {5, 0, 100, 106},   {5, 0, 199, 106},  {5, 319, 0, 106},
      {5, 100, 199, 107}, {5, 319, 100, 107}, {5, 1, 199, 107}, {5, 160, 100, 206},
      {5, 159, 100, 206}, {5, 161, 100, 206}, {5, 158, 100, 205}, {5, 160, 99, 205},
      // rays: the top corners are aimed at twice, by rays 1 and 1040 (0, 0)
      // and 320 and 321 (319, 0); the rays down to the bottom corners stop a
      // row short, so those keep the ground colour first + 5
      {7, 0, 0, 10},     {7, 319, 0, 11},    {7, 319, 199, 15}, {7, 0, 199, 15},
      // diagonal stripes: limit is painted after the step, on one diagonal
      {27, 0, 0, 86},    {27, 7, 0, 86},     {27, 0, 7, 86},    {27, 8, 0, 87},
      {27, 16, 0, 87},   {27, 17, 0, 88},    {27, 43, 0, 90},   {27, 44, 0, 91},
      {27, 20, 24, 91},  {27, 45, 0, 86},    {27, 52, 0, 86},   {27, 53, 0, 87},
      {26, 0, 0, 87},    {26, 12, 0, 99},    {26, 13, 0, 87},
      {2, 0, 0, 86},     {2, 3, 0, 86},      {2, 4, 0, 87},
  };
  // clang-format on
  for (const Probe& p : probes) {
    Fill(7);
    Draw(p.style);
    EXPECT_EQ(Pixel(p.x, p.y), p.colour) << "style " << p.style << " at (" << p.x << ", " << p.y << ")";
  }
}

TEST_F(BackgroundTest, EachStyleShowsExactlyItsColours) {
  struct Range {
    int16_t style;
    int low, high;
  };
  // Among them: style 16 never shows its limit 99, style 26 never its first
  // colour 86 (the colour steps before the first stripe) but shows 99.
  // clang-format off
  const Range ranges[] = {
      {0, 0, 0},      {1, 0, 255},    {2, 86, 99},    {3, 18, 31},    {4, 18, 26},    {5, 106, 206},
      {6, 0, 255},    {7, 10, 19},    {8, 40, 49},    {9, 130, 159},  {10, 52, 60},   {11, 213, 226},
      {12, 81, 90},   {13, 18, 30},   {14, 18, 23},   {15, 18, 26},   {16, 86, 98},   {17, 86, 98},
      {18, 86, 98},   {19, 86, 98},   {20, 86, 91},   {21, 86, 98},   {22, 86, 99},   {23, 86, 94},
      {24, 86, 99},   {25, 86, 90},   {26, 87, 99},   {27, 86, 91},   {28, 86, 99},   {29, 0, 1},
      {30, 56, 65},
  };
  // clang-format on
  for (const Range& r : ranges) {
    Fill(7);
    Draw(r.style);
    std::set<int> shown(Framebuffer, Framebuffer + ScreenBytes);
    std::set<int> expected;
    for (int c = r.low; c <= r.high; ++c) expected.insert(c);
    EXPECT_EQ(shown, expected) << "style " << r.style;
  }
}

TEST_F(BackgroundTest, EveryStylePaintsEveryPixel) {
  // Drawn over two different grounds from the same seed: a pixel the style
  // leaves alone shows the ground and the two pictures differ there.
  static uint8_t first[ScreenBytes];
  for (int16_t style = 0; style <= 30; ++style) {
    Fill(7);
    HeadlessSetSeed(99);
    Draw(style);
    std::memcpy(first, Framebuffer, sizeof first);
    Fill(200);
    HeadlessSetSeed(99);
    Draw(style);
    int left = 0;
    for (int i = 0; i < ScreenBytes; ++i) left += first[i] != Framebuffer[i];
    EXPECT_EQ(left, 0) << "style " << style;
  }
}

TEST_F(BackgroundTest, StylesOutsideTheTablePaintNothing) {
  for (int16_t style : {int16_t(31), int16_t(-1), int16_t(1000)}) {
    Fill(7);
    Pixel(5, 5) = 3;
    Draw(style);
    EXPECT_EQ(CountColour(0, 0, 319, 199, 7), ScreenBytes - 1) << "style " << style;
    EXPECT_EQ(Pixel(5, 5), 3);
  }
}

TEST_F(BackgroundTest, RaysLeaveTheirGroundWhereNoRayReaches) {
  // Which pixels the rays miss follows from the line rule; find them with
  // the lines alone, then see that the style left its ground colour there.
  ClearScreen();
  for (int x = 0; x <= 319; ++x) {
    DrawLine(160, 100, int16_t(x), 0, 1);
    DrawLine(160, 100, int16_t(x), 199, 1);
  }
  for (int y = 0; y <= 199; ++y) {
    DrawLine(160, 100, 0, int16_t(y), 1);
    DrawLine(160, 100, 319, int16_t(y), 1);
  }
  static uint8_t reached[ScreenBytes];
  std::memcpy(reached, Framebuffer, sizeof reached);
  Draw(15);  // DrawRays(274, 283, 120): ground 279, index 23
  int missed = 0;
  for (int i = 0; i < ScreenBytes; ++i) {
    if (reached[i]) continue;
    ++missed;
    EXPECT_EQ(Framebuffer[i], 23) << "offset " << i;
  }
  EXPECT_GT(missed, 0);
}

TEST_F(BackgroundTest, NoiseTakesOneNumberPerPixelInOffsetOrder) {
  HeadlessSetSeed(4321);
  DrawNoise(5, 86);
  const int after = RandomBelow(1000);
  static uint8_t noise[ScreenBytes];
  std::memcpy(noise, Framebuffer, sizeof noise);
  HeadlessSetSeed(4321);
  for (int i = 0; i < ScreenBytes; ++i) ASSERT_EQ(noise[i], 86 + RandomBelow(5)) << "offset " << i;
  EXPECT_EQ(RandomBelow(1000), after);
}

TEST_F(BackgroundTest, ClosingCurtainWipesToBlackInHundredAndOneFrames) {
  Fill(7);
  const int64_t start = HeadlessNow();
  DrawShrinkingRectangles(0, 1, 1, 2);
  EXPECT_EQ(HeadlessNow() - start, 101 * 2000);
  EXPECT_TRUE(AllColour(0, 0, 319, 199, 0));
}

TEST_F(BackgroundTest, BackgroundStylesNeverWait) {
  const int64_t start = HeadlessNow();
  for (int16_t style = 0; style <= 30; ++style) Draw(style);
  EXPECT_EQ(HeadlessNow(), start);
}
