// Which rows a present redraws: every row whose pixels or shown colours
// changed, and no other.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/changed_rows.h"

namespace {

class ChangedRowsTest : public ::testing::Test {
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

  uint8_t Picture[ScreenBytes];
  uint8_t Colours[256][3];
  ChangedRows Changed{};
};

TEST_F(ChangedRowsTest, AllMeansEveryRowAndNothingAfter) {
  TakeChangedRows(Picture, Colours, true, Changed);
  EXPECT_EQ(Changed.Count, ScreenHeight);
  EXPECT_EQ(Changed.First, 0);
  EXPECT_EQ(Changed.Last, ScreenHeight - 1);
  EXPECT_FALSE(PictureChanged(Picture, Colours));
  EXPECT_EQ(Take(), std::vector<int>{});
  EXPECT_GT(Changed.First, Changed.Last);
}

TEST_F(ChangedRowsTest, ChangedPixelsGiveTheirRowsOnly) {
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
TEST_F(ChangedRowsTest, APaletteTurnGivesTheRowsThatShowTheColour) {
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

}  // namespace
