// Which rows a present redraws: every row whose pixels or shown colours
// changed, and no other.
#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

#include "platform/sdl/sdl_changes.h"

namespace {

class PictureRows : public ::testing::Test {
 protected:
  void SetUp() override {
    std::memset(Picture, 0, sizeof Picture);
    for (int i = 0; i < 256; ++i) Colours[i][0] = Colours[i][1] = Colours[i][2] = uint8_t(i & 63);
    TakeChangedRows(Picture, Colours, true, Changed);
  }

  std::vector<int> Take() {
    TakeChangedRows(Picture, Colours, false, Changed);
    std::vector<int> rows;
    for (int y = 0; y < ScreenHeight; ++y)
      if (Changed.Row[y]) rows.push_back(y);
    EXPECT_EQ(Changed.Count, int(rows.size()));
    if (!rows.empty()) {
      EXPECT_EQ(Changed.First, rows.front());
      EXPECT_EQ(Changed.Last, rows.back());
    }
    return rows;
  }

  std::vector<std::pair<int, int>> SpansOf(int y) const {
    std::vector<std::pair<int, int>> spans;
    for (int i = 0; i < Changed.SpanCount[y]; ++i)
      spans.emplace_back(Changed.Spans[y][i].Start, Changed.Spans[y][i].End);
    return spans;
  }

  uint8_t Picture[ScreenBytes];
  uint8_t Colours[256][3];
  ChangedRows Changed{};
};

TEST_F(PictureRows, AllMeansEveryRowAndNothingAfter) {
  TakeChangedRows(Picture, Colours, true, Changed);
  EXPECT_EQ(Changed.Count, ScreenHeight);
  EXPECT_EQ(Changed.First, 0);
  EXPECT_EQ(Changed.Last, ScreenHeight - 1);
  EXPECT_FALSE(PictureChanged(Picture, Colours));
  EXPECT_EQ(Take(), std::vector<int>{});
  EXPECT_GT(Changed.First, Changed.Last);
}

TEST_F(PictureRows, ChangedPixelsGiveTheirRowsOnly) {
  Picture[5 * ScreenWidth + 319] = 9;
  Picture[150 * ScreenWidth] = 3;
  EXPECT_TRUE(PictureChanged(Picture, Colours));
  EXPECT_EQ(Take(), (std::vector<int>{5, 150}));
  // The window now shows them: drawn again only once they change again.
  EXPECT_EQ(Take(), std::vector<int>{});
  Picture[5 * ScreenWidth + 319] = 0;
  EXPECT_EQ(Take(), std::vector<int>{5});
}

// A palette turn reaches exactly the rows that show the colour, including
// one that took it only in the present before, and none that just lost it.
TEST_F(PictureRows, APaletteTurnGivesTheRowsThatShowTheColour) {
  std::memset(Picture + 20 * ScreenWidth, 7, ScreenWidth);
  Picture[90 * ScreenWidth + 100] = 7;
  std::memset(Picture + 40 * ScreenWidth, 7, 10);
  EXPECT_EQ(Take(), (std::vector<int>{20, 40, 90}));
  std::memset(Picture + 40 * ScreenWidth, 8, 10);  // row 40 shows colour 7 no more
  EXPECT_EQ(Take(), std::vector<int>{40});
  Colours[7][0] = 63;
  EXPECT_TRUE(PictureChanged(Picture, Colours));
  EXPECT_EQ(Take(), (std::vector<int>{20, 90}));
  // A colour no pixel shows changes what the window shows nowhere.
  Colours[200][2] = 1;
  EXPECT_EQ(Take(), std::vector<int>{});
  // Pixels and colours at once.
  Colours[8][1] = 0;
  Picture[199 * ScreenWidth] = 1;
  EXPECT_EQ(Take(), (std::vector<int>{40, 199}));
}

// In each changed row, the stretches of pixels a present must write: those
// that show another index, and those that show a turned colour.
TEST_F(PictureRows, ChangedRowsTellTheirStretches) {
  uint8_t* row = Picture + 30 * ScreenWidth;
  row[0] = 5;
  row[1] = 5;
  row[10] = 6;
  row[319] = 5;
  EXPECT_EQ(Take(), std::vector<int>{30});
  EXPECT_EQ(SpansOf(30), (std::vector<std::pair<int, int>>{{0, 2}, {10, 11}, {319, 320}}));
  // Colour 5 turns: its pixels, and none of colour 6 or 0.
  Colours[5][0] = 63;
  EXPECT_EQ(Take(), std::vector<int>{30});
  EXPECT_EQ(SpansOf(30), (std::vector<std::pair<int, int>>{{0, 2}, {319, 320}}));
  // A new index next to a turned colour joins its stretch.
  Colours[5][0] = 0;
  row[2] = 7;
  EXPECT_EQ(Take(), std::vector<int>{30});
  EXPECT_EQ(SpansOf(30), (std::vector<std::pair<int, int>>{{0, 3}, {319, 320}}));
  // Every pixel, every other pixel: the longest and the most stretches.
  std::memset(row, 0, ScreenWidth);
  Take();
  for (int x = 0; x < ScreenWidth; ++x) row[x] = uint8_t(x % 2 ? 9 : 0);
  EXPECT_EQ(Take(), std::vector<int>{30});
  EXPECT_EQ(Changed.SpanCount[30], ScreenWidth / 2);
  Colours[0][1] = 9;
  Colours[9][1] = 10;
  std::vector<int> all(ScreenHeight);
  for (int y = 0; y < ScreenHeight; ++y) all[size_t(y)] = y;
  EXPECT_EQ(Take(), all);
  EXPECT_EQ(SpansOf(30), (std::vector<std::pair<int, int>>{{0, ScreenWidth}}));
  EXPECT_EQ(SpansOf(31), (std::vector<std::pair<int, int>>{{0, ScreenWidth}}));
  // A whole redraw is one stretch a row.
  TakeChangedRows(Picture, Colours, true, Changed);
  EXPECT_EQ(SpansOf(199), (std::vector<std::pair<int, int>>{{0, ScreenWidth}}));
}

}  // namespace
