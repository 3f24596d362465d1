// Where the real platform puts the picture: the 4:3 rectangle and the whole-number
// pre-scale.
#include <gtest/gtest.h>

#include "platform/sdl/sdl_geometry.h"

namespace {

TEST(SdlGeometry, FourByThreeCentredWithBlackBorders) {
  struct Case {
    int OutW, OutH;
    PictureRect Want;
  } cases[] = {
      {960, 720, {0, 0, 960, 720}},        // the window as it opens
      {1920, 1080, {240, 0, 1440, 1080}},  // wide screen: bars left and right
      {1366, 768, {171, 0, 1024, 768}},
      {800, 800, {0, 100, 800, 600}},  // tall window: bars above and below
      {640, 400, {53, 0, 533, 400}},   // the raw 320 x 200 shape is too wide for 4:3
      {501, 700, {0, 162, 501, 376}},  // odd sizes round to the nearest pixel
      {1, 1, {0, 0, 1, 1}},
      {0, 480, {0, 0, 0, 0}},  // minimised
  };
  for (const Case& c : cases) {
    PictureRect r = PictureDestination(c.OutW, c.OutH);
    EXPECT_EQ(r.X, c.Want.X) << c.OutW << "x" << c.OutH;
    EXPECT_EQ(r.Y, c.Want.Y) << c.OutW << "x" << c.OutH;
    EXPECT_EQ(r.W, c.Want.W) << c.OutW << "x" << c.OutH;
    EXPECT_EQ(r.H, c.Want.H) << c.OutW << "x" << c.OutH;
  }
}

// Square pixels: each k x k output pixels, k the largest whole number that
// fits, centred; too small an output for one gets the smooth picture.
TEST(SdlGeometry, SquarePixelsAreTheLargestWholeMultipleThatFits) {
  struct Case {
    int OutW, OutH;
    PictureRect Want;
  } cases[] = {
      {960, 720, {0, 60, 960, 600}},       // k = 3, bars above and below
      {1920, 1080, {160, 40, 1600, 1000}},  // k = 5, bars all round
      {1366, 768, {203, 84, 960, 600}},     // k = 3: 768 / 200 = 3.84
      {2560, 1440, {160, 20, 2240, 1400}},  // k = 7
      {640, 400, {0, 0, 640, 400}},         // exactly k = 2
      {639, 400, {159, 100, 320, 200}},     // one short: k = 1
      {320, 200, {0, 0, 320, 200}},
      {319, 240, {0, 0, 319, 239}},  // smaller than one: the smooth picture
      {0, 480, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    PictureRect r = PictureDestination(c.OutW, c.OutH, PictureKind::Pixels);
    EXPECT_EQ(r.X, c.Want.X) << c.OutW << "x" << c.OutH;
    EXPECT_EQ(r.Y, c.Want.Y) << c.OutW << "x" << c.OutH;
    EXPECT_EQ(r.W, c.Want.W) << c.OutW << "x" << c.OutH;
    EXPECT_EQ(r.H, c.Want.H) << c.OutW << "x" << c.OutH;
  }
}

TEST(SdlGeometry, PreScaleReachesTheDestinationWithinOneSourcePixel) {
  EXPECT_EQ(PreScaleFactor(960, 320, 0), 3);  // exact: nothing left to smooth across
  EXPECT_EQ(PreScaleFactor(720, 200, 0), 4);  // 800 rows shrunk to 720
  EXPECT_EQ(PreScaleFactor(2160, 200, 0), 11);
  EXPECT_EQ(PreScaleFactor(150, 200, 0), 1);  // smaller than the screen: no stretch
  EXPECT_EQ(PreScaleFactor(0, 200, 0), 1);
  EXPECT_EQ(PreScaleFactor(2160, 200, 2048), 10);  // kept inside the largest texture
  EXPECT_EQ(PreScaleFactor(2160, 200, 100), 1);
}

}  // namespace
