// Completed rows: the bottom-up scan, the tripling points, the removal with
// its wipe and shift, and the level that follows the lines.
#include <cstdint>
#include <cstring>

#include "data/tiles.h"
#include "display/text.h"
#include "frontend/game_over.h"
#include "game/counters.h"
#include "game/playfield.h"
#include "game/scoring.h"
#include "game/items.h"
#include "platform/machine.h"
#include "fixtures/game/game_fixture.h"
#include "support.h"

namespace {

class ScoringTest : public GameTest {
 protected:
  // Some tests call this again for each row of their case table, so it has to bring back every
  // global a case changes: score, lines, level, marker, palette and well.
  void SetUp() override {
    GameTest::SetUp();
    SetUpLevelZeroWell();
  }
};

// The well is columns 1 to 10. The walls in columns 0, 11 and 12 are left alone.
void FillRow(int r) {
  for (int c = 1; c <= 10; ++c) Playfield[c][r] = 1;
}

// A row one cell short of complete.
void FillRowBut(int r, int gap) {
  FillRow(r);
  Playfield[gap][r] = 0;
}

// The sum is a count only because a cell holds 0 or 1. Row 0 is included, while the floor in row
// 19 is not.
int OccupiedWellCells() {
  int n = 0;
  for (int c = 1; c <= 10; ++c)
    for (int r = 0; r <= 18; ++r) n += Playfield[c][r];
  return n;
}

// Sets the marker's state without filling the cell under it; a test that needs a block there
// places it itself.
void PlaceMarker(int16_t kind, int16_t column, int16_t row) {
  SpecialKind = ShownSpecial = kind;
  SpecialMarker = {column, row};
  SpecialCountdown = 30;
  SpecialActive = 1;
}

TEST_F(ScoringTest, PointsTripleWithEveryRowOfALanding) {
  const struct {
    int16_t level, linesBefore;
    int rows;
    int32_t points;
    int16_t levelAfter;
  } cases[] = {
      {0, 0, 1, 5, 0},
      {0, 0, 2, 20, 0},
      {0, 0, 3, 65, 0},
      {0, 0, 4, 200, 0},
      {2, 0, 1, 15, 2},
      {2, 0, 2, 60, 2},
      {2, 0, 3, 195, 2},
      {2, 0, 4, 600, 2},
      // The tenth line raises the level mid-landing: 5 + 15 + 90 + 270.
      {0, 8, 4, 380, 1},
  };
  for (const auto& c : cases) {
    SetUp();
    Level = c.level;
    LinesCleared = c.linesBefore;
    for (int k = 0; k < c.rows; ++k) FillRow(18 - k);
    Playfield[4][18 - c.rows] = 1;  // a block on top drops onto the floor
    ScanFullRows();
    // The rows of one landing are worth 5, 15, 45 and 135, each times level + 1, so four rows at
    // level 2 give 15 + 45 + 135 + 405 = 600. In the last case the second row is the tenth line
    // and still pays 15; only the rows after it count double.
    EXPECT_EQ(Score, c.points) << c.rows << " rows at level " << c.level;
    EXPECT_EQ(LinesCleared, c.linesBefore + c.rows);
    EXPECT_EQ(Level, c.levelAfter);
    EXPECT_EQ(OccupiedWellCells(), 1);
    EXPECT_EQ(Playfield[4][18], 1);
    // The scan works upwards and ends at row 1.
    EXPECT_EQ(ScanRow, 1);
  }
}

TEST_F(ScoringTest, RowsApartAreScoredBottomFirstAndTheMarkerRidesWithItsCell) {
  // Rows 18 and 16 complete, 17 not. The marker (POINTS) sits in row 16:
  // it only pays if row 16, moved down to 17, is found again with its marker.
  FillRow(18);
  FillRowBut(17, 5);
  FillRow(16);
  Playfield[2][15] = 1;
  PlaceMarker(SpecialPoints, 3, 16);
  ScanFullRows();
  // The tripling counts completed rows, not adjacent ones: the second pays 15 although an
  // incomplete row lies between them. The 1000 comes from the marker.
  EXPECT_EQ(Score, 5 + 15 + 1000);
  EXPECT_EQ(LinesCleared, 2);
  EXPECT_EQ(EffectTaken, 1);
  EXPECT_EQ(SpecialMarker.Row, NoMarkerRow);
  for (int c = 1; c <= 10; ++c) EXPECT_EQ(Playfield[c][18], c != 5) << "former row 17, column " << c;
  EXPECT_EQ(Playfield[2][17], 1);
  // Nine cells of the former row 17 and the single block, which fell two rows from 15 to 17.
  EXPECT_EQ(OccupiedWellCells(), 10);
}

TEST_F(ScoringTest, MarkerAboveARemovedRowMovesDownAndOneBelowStays) {
  const struct {
    int16_t fullRow, markerRow, markerRowAfter;
  } cases[] = {{18, 10, 11}, {18, 17, 18}, {12, 15, 15}, {12, 11, 12}};
  for (const auto& c : cases) {
    SetUp();
    FillRow(c.fullRow);
    // The block under the marker shows that both move together. With only this cell filled, the
    // marker's row is never complete and the effect is not taken.
    Playfield[6][c.markerRow] = 1;
    PlaceMarker(SpecialClear, 6, c.markerRow);
    ScanFullRows();
    EXPECT_EQ(SpecialMarker.Row, c.markerRowAfter) << "row " << c.fullRow << " removed, marker in " << c.markerRow;
    EXPECT_EQ(SpecialMarker.Column, 6);
    EXPECT_EQ(Playfield[6][c.markerRowAfter], 1);
    EXPECT_EQ(SpecialActive, 1);
    EXPECT_EQ(EffectTaken, 0);
  }
}

TEST_F(ScoringTest, ClearInACompletedRowEmptiesTheWellAndRowsAboveGoUnscored) {
  FillRow(18);
  FillRow(17);
  FillRow(16);
  FillRow(15);
  Playfield[7][14] = 1;
  PlaceMarker(SpecialClear, 2, 17);
  ScanFullRows();
  // Row 18 scores 5; the marker's row (now 18) scores 15, then the well empties.
  EXPECT_EQ(Score, 20);
  EXPECT_EQ(LinesCleared, 2);
  EXPECT_EQ(OccupiedWellCells(), 0);
  EXPECT_EQ(EffectTaken, 1);
  EXPECT_EQ(ShownSpecial, 0);
  // Clearing must stop at the well's edges. With cells of 0 or 1, a sum of 3 means that all three
  // wall columns still stand.
  for (int r = 1; r <= 20; ++r)
    EXPECT_EQ(Playfield[0][r] + Playfield[11][r] + Playfield[12][r], 3) << "walls, row " << r;
  for (int c = 1; c <= 10; ++c) EXPECT_EQ(Playfield[c][19], 1) << "floor";
}

TEST_F(ScoringTest, ScoreRunsPast32767) {
  Score = 32700;
  Level = 14;
  for (int r = 15; r <= 18; ++r) FillRow(r);
  ScanFullRows();
  EXPECT_EQ(Score, 32700 + 200 * 15);

  // Only 10 points are left below the 32-bit limit, and the landing is worth 3000, so the score
  // must stop at the limit and not wrap to a negative number.
  Score = 2147483647 - 10;
  for (int r = 15; r <= 18; ++r) FillRow(r);
  ScanFullRows();
  EXPECT_EQ(Score, 2147483647);
}

TEST_F(ScoringTest, ACompleteTopRowCannotKeepTheScanGoing) {
  // Row 0 is copied down, never tested: complete, it would refill row 1
  // after every removal.
  FillRow(0);
  FillRow(18);
  ScanFullRows();
  // Removing row 18 copies row 0 into row 1, which is then complete and pays 15 as the second row.
  // The empty well below includes row 0, although RemoveRow by itself leaves that row as it was.
  EXPECT_EQ(LinesCleared, 2);
  EXPECT_EQ(Score, 20);
  EXPECT_EQ(OccupiedWellCells(), 0);
}

TEST_F(ScoringTest, RemovalWipesTopDownCyclingTheColoursEverySeventhRow) {
  const struct {
    int16_t row;
    int cycles;
  } cases[] = {{6, 0}, {7, 1}, {13, 1}, {14, 2}, {18, 2}};
  for (const auto& c : cases) {
    SetUp();
    FillRow(c.row);
    // RemoveRow takes the row from ScanRow and does not check that it is complete, so it can be
    // tested without the scan.
    ScanRow = c.row;
    RemoveRow();
    // Each step moves entry n's colour into n + 1, 99's into 86.
    for (int i = 86; i <= 99; ++i) {
      // The 14 entries form a ring, and adding 14 keeps the remainder from going negative: after
      // one step entry 86 gives (0 - 1 + 14) % 14 = 13, so its colour comes from 99.
      const int from = 86 + (i - 86 - c.cycles + 14) % 14;
      uint8_t r, g, b;
      GetPaletteColor(uint8_t(i), r, g, b);
      EXPECT_EQ(r, DefaultVgaPalette[from][0]) << "row " << c.row << ", entry " << i;
      EXPECT_EQ(g, DefaultVgaPalette[from][1]) << "row " << c.row << ", entry " << i;
      EXPECT_EQ(b, DefaultVgaPalette[from][2]) << "row " << c.row << ", entry " << i;
    }
  }
}

TEST_F(ScoringTest, RemovalShiftsTheRowsAboveDownAndRepaintsThem) {
  // Known colours make the repaint visible whatever the tile pictures are.
  for (int t = 1; t <= 10; ++t)
    for (int u = 1; u <= 10; ++u) CurrentTile[t][u] = uint8_t(100 + t + u);
  for (int y = 0; y < 200; ++y)
    for (int x = 101; x <= 200; ++x) Pixel(x, y) = 7;
  FillRow(12);
  Playfield[3][11] = 1;
  Playfield[8][11] = 1;
  Playfield[5][0] = 1;
  // The marker is in the removed row itself and stays there, so the block falling from row 11 in
  // column 8 lands on it and is painted with the special tile.
  SpecialMarker = {8, 12};
  ScanRow = 12;
  RemoveRow();

  EXPECT_EQ(LinesCleared, 1);
  for (int c = 1; c <= 10; ++c) {
    EXPECT_EQ(Playfield[c][12], c == 3 || c == 8) << "column " << c;
    EXPECT_EQ(Playfield[c][11], 0);
    EXPECT_EQ(Playfield[c][1], c == 5);
    EXPECT_EQ(Playfield[c][0], c == 5) << "row 0 keeps its contents";
  }
  // Rows 1..12 were wiped and the occupied cells painted again.
  for (int t = 1; t <= 10; ++t)
    for (int u = 1; u <= 10; ++u) {
      // The cell in column c and row r starts at x = 10c + 91 and y = 10r + 1, so column 3 of row
      // 12 covers x 121 to 130 and y 121 to 130.
      ASSERT_EQ(Pixel(30 + 90 + u, 120 + t), 100 + t + u);
      ASSERT_EQ(Pixel(50 + 90 + u, 10 + t), 100 + t + u);
      ASSERT_EQ(Pixel(80 + 90 + u, 120 + t), TilePixel(SpecialTile, t, u)) << "the marker's cell";
    }
  EXPECT_EQ(CountColour(101, 11, 200, 130, 7), 0);
  EXPECT_TRUE(AllColour(101, 21, 200, 110, 0));
  EXPECT_TRUE(AllColour(101, 131, 200, 190, 7)) << "rows below the removed one are untouched";
  EXPECT_TRUE(AllColour(101, 1, 200, 10, 7)) << "row 0 is not repainted";
}

TEST_F(ScoringTest, LevelFollowsTheLinesOnlyWhileItLagsBehind) {
  // From a start at level 5 the first line-based level comes at line 60.
  Level = 5;
  SpeedSetting = 20;
  for (int line = 1; line <= 70; ++line) {
    FillRow(18);
    ScanRow = 18;
    RemoveRow();
    // The level rises only when a tenth of the lines exceeds it: 50 lines give 5, which is no
    // gain, and 60 give 6.
    const int16_t expected = line < 60 ? 5 : line < 70 ? 6 : 7;
    ASSERT_EQ(Level, expected) << "after line " << line;
  }
  // Each level gained takes one off the setting, here two from 20.
  EXPECT_EQ(SpeedSetting, 18);
}

TEST_F(ScoringTest, LevelGainedByUplevelPostponesTheNextOne) {
  PlaceMarker(SpecialUpLevel, 1, 18);
  FillRow(18);
  ScanFullRows();
  EXPECT_EQ(Level, 1);
  for (int line = 2; line <= 20; ++line) {
    FillRow(18);
    ScanFullRows();
    ASSERT_EQ(Level, line < 20 ? 1 : 2) << "after line " << line;
  }
}

TEST_F(ScoringTest, LevelUpShiftsColoursSpeedsUpAndRestartsTheLevelTime) {
  LevelTime = {1, 7};
  LevelUp();
  EXPECT_EQ(Level, 1);
  EXPECT_EQ(ColourOffset, 4);
  EXPECT_EQ(SpeedSetting, 29);
  EXPECT_EQ(FallDelay, 14);
  EXPECT_EQ(LevelTime.Minutes, 4);
  EXPECT_EQ(LevelTime.Seconds, 40);
  for (int r = 1; r <= 10; ++r)
    for (int c = 1; c <= 10; ++c) {
      // Colour 0 is the tile's background and must not be shifted with the rest.
      const uint8_t t = TilePixel(11, r, c);
      ASSERT_EQ(CurrentTile[r][c], t == 0 ? 0 : uint8_t(t + 4));
    }
  // LEVEL and SPEED are shown at once, LTIME only at the next clock step.
  uint8_t cell[64];
  // The digit is drawn in the screen's corner and read back as the pattern to expect, so the check
  // does not depend on the font's shapes.
  DrawDigitGlyph('1', 0, 0);
  for (int i = 0; i < 64; ++i) cell[i] = Pixel(1 + i % 8, 1 + i / 8);
  for (int i = 0; i < 64; ++i) ASSERT_EQ(Pixel(272 + i % 8, 47 + i / 8), cell[i]) << "LEVEL shows 1";
  DrawDigitGlyph('6', 0, 0);
  for (int i = 0; i < 64; ++i) cell[i] = Pixel(1 + i % 8, 1 + i / 8);
  for (int i = 0; i < 64; ++i) ASSERT_EQ(Pixel(272 + i % 8, 87 + i / 8), cell[i]) << "SPEED shows 6";
  EXPECT_TRUE(AllColour(271, 106, 303, 115, 0));
}

}  // namespace
