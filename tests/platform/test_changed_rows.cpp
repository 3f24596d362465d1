// Which rows a present redraws: every row whose pixels or shown colours
// changed, and no other; and which stretches of them.
#include <gtest/gtest.h>

#include <cstring>
#include <utility>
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

  // The stretches of row y as [start, end) pairs.
  std::vector<std::pair<int, int>> SpansOf(int y) const {
    std::vector<std::pair<int, int>> spans;
    ForEachStretch(Changed.Groups[y], [&](int start, int end) { spans.emplace_back(start, end); });
    return spans;
  }

  bool Covered(int y, int x) const {
    for (const auto& [a, b] : SpansOf(y))
      if (x >= a && x < b) return true;
    return false;
  }

  void Turn(uint8_t colour) { Colours[colour][0] = uint8_t((Colours[colour][0] + 1) & 63); }

  uint8_t Picture[ScreenBytes];
  uint8_t Colours[256][3];
  ChangedRows Changed{};
};

using Spans = std::vector<std::pair<int, int>>;

TEST_F(ChangedRowsTest, NewPixelsAreRedrawnFromTheFirstToTheLastInGroupsOfFour) {
  Picture[10 * ScreenWidth + 37] = 1;
  Picture[10 * ScreenWidth + 41] = 1;
  Picture[11 * ScreenWidth + 0] = 2;
  Picture[12 * ScreenWidth + 319] = 3;
  EXPECT_EQ(Take(), (std::vector<int>{10, 11, 12}));
  EXPECT_EQ(SpansOf(10), (Spans{{36, 44}}));
  EXPECT_EQ(SpansOf(11), (Spans{{0, 4}}));
  EXPECT_EQ(SpansOf(12), (Spans{{316, 320}}));
  // A palette turn as well: those rows are drawn whole.
  Picture[10 * ScreenWidth + 100] = 4;
  Turn(200);
  EXPECT_EQ(Take(), (std::vector<int>{10}));
  EXPECT_EQ(SpansOf(10), (Spans{{0, ScreenWidth}}));
}

// A turn redraws where the turned colours are shown, in groups of four
// pixels; stretches a group or two apart are joined.
TEST_F(ChangedRowsTest, APaletteTurnRedrawsTheStretchesThatShowTheColour) {
  struct Case {
    int Row;
    std::vector<std::pair<int, int>> Runs;  // where colour 7 is shown
    Spans Want;
  } cases[] = {
      {20, {{5, 9}}, {{4, 12}}},
      {21, {{0, 20}, {200, 210}}, {{0, 20}, {200, 212}}},
      {22, {{10, 12}, {16, 18}}, {{8, 20}}},         // a group between: drawn too
      {23, {{0, 4}, {12, 16}}, {{0, 16}}},           // two groups between
      {24, {{0, 4}, {16, 20}}, {{0, 4}, {16, 20}}},  // three: apart
      {25, {{0, 320}}, {{0, 320}}},
      {26, {{100, 101}, {319, 320}}, {{100, 104}, {316, 320}}},
      {27, {{252, 260}}, {{252, 260}}},  // across the groups' two words
  };
  for (const Case& c : cases)
    for (const auto& [a, b] : c.Runs) std::memset(Picture + c.Row * ScreenWidth + a, 7, size_t(b - a));
  // Row 28: colour 7 every 32 pixels, ten stretches.
  for (int x = 0; x < ScreenWidth; x += 32) Picture[28 * ScreenWidth + x] = 7;
  Take();
  Turn(7);
  EXPECT_EQ(Take(), (std::vector<int>{20, 21, 22, 23, 24, 25, 26, 27, 28}));
  for (const Case& c : cases) EXPECT_EQ(SpansOf(c.Row), c.Want) << "row " << c.Row;
  EXPECT_EQ(SpansOf(28).size(), 10u);
  for (int x = 0; x < ScreenWidth; x += 32) EXPECT_TRUE(Covered(28, x)) << x;
}

// The stretches a turn finds are kept for the next turn of the same
// colours, and found anew when the row's pixels or the turned colours change.
TEST_F(ChangedRowsTest, KeptStretchesFollowTheRowAndTheColoursTurned) {
  std::memset(Picture + 30 * ScreenWidth + 40, 7, 8);
  std::memset(Picture + 30 * ScreenWidth + 200, 9, 8);
  Take();
  Turn(7);
  Take();
  EXPECT_EQ(SpansOf(30), (Spans{{40, 48}}));
  Turn(7);
  Take();
  EXPECT_EQ(SpansOf(30), (Spans{{40, 48}}));
  // The row shows colour 7 in a new place.
  std::memset(Picture + 30 * ScreenWidth + 100, 7, 8);
  Take();
  Turn(7);
  Take();
  EXPECT_EQ(SpansOf(30), (Spans{{40, 48}, {100, 108}}));
  // Another colour turns.
  Turn(9);
  Take();
  EXPECT_EQ(SpansOf(30), (Spans{{200, 208}}));
  Turn(7);
  Turn(9);
  Take();
  EXPECT_EQ(SpansOf(30), (Spans{{40, 48}, {100, 108}, {200, 208}}));
}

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
