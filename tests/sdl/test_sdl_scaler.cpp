// The processor's stretch of the picture: the taps of each destination
// column and row, and the pixel blend.
#include <gtest/gtest.h>

#include <vector>

#include "platform/sdl/sdl_geometry.h"
#include "platform/sdl/sdl_scaler.h"

namespace {

std::vector<ScaleTap> Taps(int destination, int source) {
  std::vector<ScaleTap> taps(size_t(destination), ScaleTap{-1, -1, -1});
  BuildScaleTaps(taps.data(), destination, source, PreScaleFactor(destination, source, 0));
  return taps;
}

TEST(SdlScaler, ExactMultipleIsPlainNearestNeighbour) {
  std::vector<ScaleTap> taps = Taps(960, 320);
  for (int x = 0; x < 960; ++x) {
    EXPECT_EQ(taps[size_t(x)].A, x / 3) << x;
    EXPECT_EQ(taps[size_t(x)].Weight, 0) << x;
  }
  // As runs: each source pixel once, three wide.
  std::vector<ScaleRun> runs(960);
  ASSERT_EQ(BuildScaleRuns(taps.data(), 960, runs.data()), 320);
  for (int i = 0; i < 320; ++i) {
    EXPECT_EQ(runs[size_t(i)].Start, 3 * i);
    EXPECT_EQ(runs[size_t(i)].Length, 3);
    EXPECT_EQ(runs[size_t(i)].Tap.A, i);
  }
}

// 200 rows on 720: blocks of four pre-scaled rows shrunk by 800/720, so a
// destination row covers 10/9 of a pre-scaled row.
TEST(SdlScaler, RowsBlendOnlyWhereTheyStraddleTwoSourceRows) {
  std::vector<ScaleTap> taps = Taps(720, 200);
  // Row 3 covers [30/9, 40/9) pre-scaled rows: 6/9 of source row 0, 4/9 of row 1.
  EXPECT_EQ(taps[3].A, 0);
  EXPECT_EQ(taps[3].B, 1);
  EXPECT_EQ(taps[3].Weight, (4 * 256 + 5) / 10);
  // Rows 0..2 lie within source row 0; row 4 within row 1.
  for (int y : {0, 1, 2}) {
    EXPECT_EQ(taps[size_t(y)].A, 0) << y;
    EXPECT_EQ(taps[size_t(y)].Weight, 0) << y;
  }
  EXPECT_EQ(taps[4].A, 1);
  EXPECT_EQ(taps[4].Weight, 0);
  // Every source row is shown, in order, and the last row of the window is
  // the last source row, not past it.
  int straddles = 0;
  for (int y = 0; y < 720; ++y) {
    const ScaleTap& t = taps[size_t(y)];
    ASSERT_GE(t.A, 0);
    ASSERT_LT(t.B, 200);
    if (y > 0) {
      EXPECT_GE(t.A, taps[size_t(y) - 1].A) << y;
    }
    if (t.Weight) {
      ++straddles;
      EXPECT_EQ(t.B, t.A + 1) << y;
      EXPECT_LT(t.Weight, 256) << y;
    }
  }
  EXPECT_EQ(taps[719].A, 199);
  // One straddle per edge between source rows, at most.
  EXPECT_LE(straddles, 199);
  EXPECT_GT(straddles, 100);
}

TEST(SdlScaler, OddSizesStayInsideTheSource) {
  for (int destination : {1, 199, 266, 320, 321, 533, 1023, 1440, 2880})
    for (int source : {200, 320}) {
      std::vector<ScaleTap> taps = Taps(destination, source);
      for (int j = 0; j < destination; ++j) {
        const ScaleTap& t = taps[size_t(j)];
        ASSERT_TRUE(t.A >= 0 && t.A < source && t.B >= t.A && t.B < source && t.Weight >= 0 && t.Weight < 256)
            << destination << " from " << source << " at " << j;
      }
      if (destination >= source) {
        EXPECT_EQ(taps.back().A, source - 1) << destination << " from " << source;
      }
    }
}

TEST(SdlScaler, BlendMixesEachByteOnItsOwn) {
  struct Case {
    uint32_t A, B;
    uint32_t Weight;
    uint32_t Want;
  } cases[] = {
      {0xff102030u, 0xff506070u, 0, 0xff102030u},
      {0xff000000u, 0xffffffffu, 128, 0xff7f7f7fu},
      {0x00ff00ffu, 0xff00ff00u, 64, 0x3fbf3fbfu},  // no carry from one byte into the next
      {0xffffffffu, 0xffffffffu, 200, 0xffffffffu},
  };
  for (const Case& c : cases) EXPECT_EQ(BlendPixel(c.A, c.B, c.Weight), c.Want) << std::hex << c.A << " " << c.B;
}

TEST(SdlScaler, ExpandedRowsAndBlendedRowsFollowTheTaps) {
  uint32_t source[4] = {0xff000000u, 0xffffffffu, 0xff0000ffu, 0xff00ff00u};
  std::vector<ScaleTap> taps(6);
  BuildScaleTaps(taps.data(), 6, 4, PreScaleFactor(6, 4, 0));  // blocks of 2 shrunk to 6
  std::vector<ScaleRun> runs(6);
  int count = BuildScaleRuns(taps.data(), 6, runs.data());
  EXPECT_EQ(count, 6);  // each pixel its own: the blocks are only two wide
  uint32_t wide[6];
  ExpandRow(source, runs.data(), count, wide);
  // Pixel 1 covers [4/3, 8/3) pre-scaled pixels: half in source 0, half in 1.
  EXPECT_EQ(wide[0], 0xff000000u);
  EXPECT_EQ(wide[1], 0xff7f7f7fu);
  EXPECT_EQ(wide[2], 0xffffffffu);
  EXPECT_EQ(wide[3], 0xff0000ffu);
  EXPECT_EQ(wide[4], 0xff007f7fu);
  EXPECT_EQ(wide[5], 0xff00ff00u);

  uint32_t other[6] = {0, 0, 0, 0, 0, 0}, out[6];
  BlendRows(wide, other, 0, 6, out);
  EXPECT_EQ(std::vector<uint32_t>(out, out + 6), std::vector<uint32_t>(wide, wide + 6));
  BlendRows(wide, other, 128, 6, out);
  EXPECT_EQ(out[2], 0x7f7f7f7fu);
}

// The row blend goes byte by byte for the vectoriser: every weight and
// every byte must give the pixel blend's own result, at any row length.
TEST(SdlScaler, RowBlendIsThePixelBlendForEveryWeight) {
  std::vector<uint32_t> a(67), b(67), out(67);
  uint32_t seed = 99;
  for (size_t i = 0; i < a.size(); ++i) {
    seed = seed * 1103515245u + 12345u;
    a[i] = seed;
    seed = seed * 1103515245u + 12345u;
    b[i] = seed;
  }
  a[0] = 0xffffffffu;  // the largest sums
  b[0] = 0xffffffffu;
  for (int weight = 1; weight < 256; ++weight) {
    BlendRows(a.data(), b.data(), weight, int(a.size()), out.data());
    for (size_t i = 0; i < a.size(); ++i)
      ASSERT_EQ(out[i], BlendPixel(a[i], b[i], uint32_t(weight))) << "weight " << weight << " pixel " << i;
  }
}

}  // namespace
