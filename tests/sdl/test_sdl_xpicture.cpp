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
      {960, 720, 21845, 16384, 65536, 72818},    // 3 x 4 pre-scale, 960 x 800 shrunk to 960 x 720
      {1920, 1080, 13107, 10923, 72818, 72818},  // 1440 x 1080 from 1600 x 1200
      {640, 480, 32768, 21845, 65536, 81920},    // 640 x 600 shrunk to 480 rows
      {501, 700, 32768, 32768, 83719, 69719},    // odd size: 501 x 376 from 640 x 400
      {320, 200, 65536, 65536, 78545, 65536},    // 267 x 200: a shrink, no pre-scale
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
  } sides[] = {{320, 960}, {200, 800},  {800, 720},   {960, 960}, {640, 501},
               {400, 376}, {200, 2200}, {2200, 2160}, {320, 301}};
  for (const Side& side : sides) {
    const int32_t step = ScaleStepFixed(side.Source, side.Destination);
    const double s = double(step) / 65536.0;
    const int spans[][2] = {{0, 0},
                            {0, side.Source - 1},
                            {side.Source - 1, side.Source - 1},
                            {7, 7},
                            {13, 40},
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

TEST(XPicture, ChangedRectanglesLeaveOutWhatStayed) {
  uint16_t masks[200] = {};
  SourceRect out[MaxPictureRects];
  EXPECT_EQ(ChangedRectangles(masks, 200, 20, out, MaxPictureRects), 0);

  // A palette turn around an unchanged panel: above it, beside it, below it.
  for (int y = 0; y < 10; ++y) masks[y] = 0xffff;
  for (int y = 10; y < 20; ++y) masks[y] = 0xc003;
  for (int y = 20; y < 30; ++y) masks[y] = 0xffff;
  masks[40] = 0x0010;  // a lone change further down, after untouched rows
  masks[41] = 0x0010;
  ASSERT_EQ(ChangedRectangles(masks, 200, 20, out, MaxPictureRects), 5);
  const SourceRect want[] = {{0, 319, 0, 9}, {0, 39, 10, 19}, {280, 319, 10, 19}, {0, 319, 20, 29}, {80, 99, 40, 41}};
  for (int k = 0; k < 5; ++k) {
    EXPECT_EQ(out[k].X0, want[k].X0) << k;
    EXPECT_EQ(out[k].X1, want[k].X1) << k;
    EXPECT_EQ(out[k].Y0, want[k].Y0) << k;
    EXPECT_EQ(out[k].Y1, want[k].Y1) << k;
  }

  // Too many pieces for the room: one rectangle around all of them.
  ASSERT_EQ(ChangedRectangles(masks, 200, 20, out, 3), 1);
  EXPECT_EQ(out[0].X0, 0);
  EXPECT_EQ(out[0].X1, 319);
  EXPECT_EQ(out[0].Y0, 0);
  EXPECT_EQ(out[0].Y1, 41);
}

// Whatever the pattern, every changed stripe is inside a rectangle and no
// rectangle covers a stripe that stayed.
TEST(XPicture, ChangedRectanglesCoverExactlyTheChangedStripes) {
  uint32_t seed = 99;
  for (int trial = 0; trial < 200; ++trial) {
    uint16_t masks[200];
    uint16_t last = 0;
    for (uint16_t& m : masks) {
      seed = seed * 1103515245u + 12345u;
      // Runs of alike rows, as real pictures have them.
      if ((seed >> 16) % 4 == 0) last = uint16_t(seed >> 8) & uint16_t(seed >> 3);
      m = last;
    }
    SourceRect out[MaxPictureRects];
    const int n = ChangedRectangles(masks, 200, 20, out, MaxPictureRects);
    if (n == 1 && out[0].X1 - out[0].X0 + 1 > 20 * __builtin_popcount(masks[out[0].Y0])) continue;  // the fallback
    for (int y = 0; y < 200; ++y)
      for (int i = 0; i < 16; ++i) {
        int covering = 0;
        for (int k = 0; k < n; ++k)
          covering += out[k].Y0 <= y && y <= out[k].Y1 && out[k].X0 <= i * 20 && i * 20 + 19 <= out[k].X1;
        EXPECT_EQ(covering, (masks[y] >> i) & 1) << "trial " << trial << " row " << y << " stripe " << i;
      }
  }
}

}  // namespace
