// The numbers the X server's stretch is driven by: the transforms' steps
// and the window pixels a change of the picture can reach.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/sdl/sdl_geometry.h"
#include "platform/sdl/sdl_xpicture.h"

namespace {

TEST(XPicture, TransformStepsForWindowSizes) {
  // Pre-scale steps (1 / k) and the final steps (k * source / destination)
  // as the window's size gives them, in 16.16 fixed point.
  struct Case {
    int OutW, OutH;
    int32_t PreX, PreY, FinalX, FinalY;
  } cases[] = {
      {960, 720, 21845, 16384, 65536, 72818},     // 3 x 4 pre-scale, 960 x 800 shrunk to 960 x 720
      {1920, 1080, 13107, 10923, 72818, 72818},   // 1440 x 1080 from 1600 x 1200
      {640, 480, 32768, 21845, 65536, 81920},     // 640 x 600 shrunk to 480 rows
      {501, 700, 32768, 32768, 83719, 69719},     // odd size: 501 x 376 from 640 x 400
      {320, 200, 65536, 65536, 78545, 65536},     // 267 x 200: a shrink, no pre-scale
  };
  for (const Case& c : cases) {
    PictureRect d = PictureDestination(c.OutW, c.OutH);
    int kx = PreScaleFactor(d.W, 320, 32767), ky = PreScaleFactor(d.H, 200, 32767);
    EXPECT_EQ(ScaleStepFixed(1, kx), c.PreX) << c.OutW << "x" << c.OutH;
    EXPECT_EQ(ScaleStepFixed(1, ky), c.PreY) << c.OutW << "x" << c.OutH;
    EXPECT_EQ(ScaleStepFixed(kx * 320, d.W), c.FinalX) << c.OutW << "x" << c.OutH;
    EXPECT_EQ(ScaleStepFixed(ky * 200, d.H), c.FinalY) << c.OutW << "x" << c.OutH;
  }
  EXPECT_EQ(ScaleStepFixed(0, 5), 65536);  // a degenerate side is left unscaled
}

// Every destination pixel that reads a changed source pixel (under nearest
// or bilinear sampling at the pixel centres, as the server does) must lie in
// the span that is redrawn; and the span must not spread far past it.
TEST(XPicture, ChangedSpanCoversEveryPixelThatReadsIt) {
  struct Side {
    int Source, Destination;
  } sides[] = {{320, 960}, {200, 800}, {800, 720}, {960, 960}, {640, 501}, {400, 376}, {200, 2200}, {2200, 2160}, {320, 301}};
  for (const Side& side : sides) {
    const int32_t step = ScaleStepFixed(side.Source, side.Destination);
    const double s = double(step) / 65536.0;
    const int spans[][2] = {{0, 0}, {0, side.Source - 1}, {side.Source - 1, side.Source - 1}, {7, 7}, {13, 40},
                            {side.Source / 2, side.Source / 2 + 1}};
    for (const auto& span : spans) {
      const int first = span[0], last = span[1];
      ScaledSpan got = DestinationSpan(first, last, step, side.Destination);
      ASSERT_LE(got.First, got.Last);
      EXPECT_GE(got.First, 0);
      EXPECT_LT(got.Last, side.Destination);
      for (int j = 0; j < side.Destination; ++j) {
        double p = (j + 0.5) * s - 0.5;
        int below = int(std::floor(p)), nearest = int(std::floor((j + 0.5) * s));
        bool reads = (below + 1 >= first && below <= last) || (nearest >= first && nearest <= last);
        if (reads) {
          EXPECT_TRUE(j >= got.First && j <= got.Last)
              << side.Source << "->" << side.Destination << " span " << first << ".." << last << " pixel " << j;
        }
      }
      // No more than the scaled span with a few source pixels either side.
      EXPECT_LE(got.Last - got.First + 1, int((last - first + 5) / s) + 4)
          << side.Source << "->" << side.Destination << " span " << first << ".." << last;
    }
  }
  EXPECT_GT(DestinationSpan(5, 4, 65536, 100).First, DestinationSpan(5, 4, 65536, 100).Last);  // nothing changed
  EXPECT_GT(DestinationSpan(0, 3, 65536, 0).First, DestinationSpan(0, 3, 65536, 0).Last);      // no window
}

}  // namespace
