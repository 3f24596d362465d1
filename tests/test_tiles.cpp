// The block tile pictures: each keeps to its colours and its black pixels.
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/tiles.h"

namespace {

// Both ends are included: Range(99, 103) holds five values.
std::set<int> Range(int from, int to) {
  std::set<int> s;
  for (int v = from; v <= to; ++v) s.insert(v);
  return s;
}

// Black is left out here because BlackPixels counts it separately. Rows and columns passed to
// TilePixel run from 1 to 10.
std::set<int> Colours(int16_t s) {
  std::set<int> used;
  for (int r = 1; r <= 10; ++r)
    for (int c = 1; c <= 10; ++c)
      if (TilePixel(s, r, c) != 0) used.insert(TilePixel(s, r, c));
  return used;
}

int BlackPixels(int16_t s) {
  int n = 0;
  for (int r = 1; r <= 10; ++r)
    for (int c = 1; c <= 10; ++c) n += TilePixel(s, r, c) == 0;
  return n;
}

}  // namespace

TEST(BlockTiles, EachPictureKeepsToItsColoursAndBlackPixels) {
  struct Row {
    int16_t picture;
    // An upper limit: a picture may use fewer of these colours, but no others. The black count, in
    // contrast, must match exactly.
    std::set<int> allowed;
    int black;
  };
  std::set<int> special = Range(53, 62);
  // 143 lies outside the run 53..62, so it has to be added by hand.
  special.insert(143);
  // clang-format off
  const Row rows[] = {
      {-1, {43, 45, 52, 210}, 0}, {0, Range(99, 103), 0},  {1, Range(32, 41), 0},   {2, Range(42, 45), 40},
      {3, Range(99, 103), 0},     {4, Range(37, 55), 0},   {5, {39, 41, 43}, 40},   {6, {69, 143}, 50},
      {7, Range(40, 43), 20},     {8, Range(51, 55), 0},   {9, Range(51, 55), 39},  {10, Range(51, 59), 0},
      {11, Range(56, 64), 0},     {12, Range(64, 68), 0},  {13, Range(86, 91), 0},  {14, Range(86, 90), 0},
      {15, Range(86, 94), 0},     {16, {86, 88, 90}, 40},  {17, Range(86, 90), 0},  {18, Range(86, 90), 0},
      {19, Range(86, 90), 0},     {20, {86}, 96},          {21, special, 0},
  };
  // clang-format on
  for (const Row& row : rows) {
    SCOPED_TRACE("picture " + std::to_string(row.picture));
    for (int c : Colours(row.picture)) EXPECT_TRUE(row.allowed.count(c)) << "colour " << c;
    EXPECT_EQ(BlackPixels(row.picture), row.black);
    // The sideways test looks at this pixel to find a block on the screen.
    EXPECT_NE(TilePixel(row.picture, 3, 3), 0);
  }
}

TEST(BlockTiles, StartUpStyleIsExact) {
  // clang-format off
  const uint8_t expected[10][10] = {
      {56, 64, 63, 62, 61, 60, 59, 58, 57, 56}, {56, 57, 58, 62, 61, 60, 59, 58, 57, 56},
      {56, 57, 58, 59, 60, 60, 59, 58, 57, 56}, {56, 57, 58, 59, 60, 61, 62, 58, 57, 56},
      {56, 57, 58, 59, 60, 61, 62, 63, 61, 56}, {56, 57, 58, 59, 60, 61, 62, 63, 61, 56},
      {56, 57, 58, 59, 60, 61, 62, 58, 57, 56}, {56, 57, 58, 59, 60, 60, 59, 58, 57, 56},
      {56, 57, 58, 62, 61, 60, 59, 58, 57, 56}, {56, 64, 63, 62, 61, 60, 59, 58, 57, 56},
  };
  // clang-format on
  for (int r = 1; r <= 10; ++r)
    for (int c = 1; c <= 10; ++c) EXPECT_EQ(TilePixel(11, r, c), expected[r - 1][c - 1]) << r << "," << c;
}

TEST(BlockTiles, DotStyleHasOnlyItsFourCorners) {
  for (int r = 1; r <= 10; ++r)
    for (int c = 1; c <= 10; ++c) {
      // Two rows times two columns give four dots, which leaves the 96 black pixels listed for
      // picture 20 above.
      const bool dot = (r == 3 || r == 8) && (c == 3 || c == 8);
      EXPECT_EQ(TilePixel(20, r, c), dot ? 86 : 0) << r << "," << c;
    }
}

TEST(BlockTiles, BombIsABodyUnderAFuseOnItsGround) {
  std::set<int> fuseRows, bodyRows;
  int ground = 0;
  for (int r = 1; r <= 10; ++r)
    for (int c = 1; c <= 10; ++c) {
      const int v = TilePixel(BombTile, r, c);
      // Colours 52 and 45 make up the fuse and must stay within rows 1 to 3 and columns 4 to 7. 43
      // is the body and 210 the ground.
      if (v == 52 || v == 45) {
        fuseRows.insert(r);
        EXPECT_LE(r, 3);
        EXPECT_GE(c, 4);
        EXPECT_LE(c, 7);
      }
      if (v == 43) bodyRows.insert(r);
      ground += v == 210;
    }
  // Exact sets: each of the top three rows has some fuse, each row below has some body, and
  // neither enters the other's rows.
  EXPECT_EQ(fuseRows, (std::set<int>{1, 2, 3}));
  EXPECT_EQ(bodyRows, (std::set<int>{4, 5, 6, 7, 8, 9, 10}));
  // The body is round: widest in the middle, narrower at its top and bottom.
  auto width = [](int r) {
    // The width of a row is its number of body pixels, whether or not they are adjacent.
    int n = 0;
    for (int c = 1; c <= 10; ++c) n += TilePixel(BombTile, r, c) == 43;
    return n;
  };
  EXPECT_LT(width(4), width(7));
  EXPECT_LT(width(10), width(7));
  EXPECT_GT(ground, 0);
}

TEST(BlockTiles, EveryPictureIsDistinct) {
  std::vector<std::vector<uint8_t>> seen;
  // Picture numbers start at -1, so -1 to 21 gives 23 pictures.
  for (int16_t s = -1; s <= 21; ++s) {
    std::vector<uint8_t> p;
    for (int r = 1; r <= 10; ++r)
      for (int c = 1; c <= 10; ++c) p.push_back(TilePixel(s, r, c));
    // Each picture is compared with the earlier ones before it is stored, so it never meets
    // itself. Position k holds picture k - 1, hence the shift in the message.
    for (size_t k = 0; k < seen.size(); ++k) EXPECT_NE(p, seen[k]) << "pictures " << int(k) - 1 << " and " << s;
    seen.push_back(p);
  }
}
