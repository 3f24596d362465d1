// The special items: the spawn after a landing, the nine effects, the two
// rules that settle an item, and the SPECIAL box and countdown field.
#include <cstdint>
#include <cstring>
#include <string_view>

#include "data/texts.h"
#include "data/tiles.h"
#include "display/text.h"
#include "frontend/game_over.h"
#include "game/counters.h"
#include "game/playfield.h"
#include "game/scoring.h"
#include "game/items.h"
#include "fixtures/game/game_fixture.h"
#include "support.h"

namespace {

// Looping tests call SetUp() again by hand for each item kind, so it has to bring back the whole
// starting state and not just work once per test.
class SpecialsTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    SetUpLevelZeroWell();
    // A known kind of piece lets a test tell the bomb, which changes FallingPiece.Kind, from the
    // items that must leave KindT alone.
    FallingPiece = {KindT, 1, 50, 0};
  }
};

// A seed whose first RandomBelow(75) + 1 is the wanted roll (or, for 0,
// any roll above 9). The generator is left seeded with it.
uint32_t SeedForRoll(int roll) {
  // Seeds are tried upwards from 1 with no upper limit, so a roll outside 0..75 would never
  // return.
  for (uint32_t seed = 1;; ++seed) {
    HeadlessSetSeed(seed);
    const int r = RandomBelow(75) + 1;
    // Only rolls 1..9 name an item, so 0 stands for every draw that places none.
    if (roll == 0 ? r > 9 : r == roll) {
      // The trial draw has moved the generator on. Seeding again makes the next RandomBelow(75),
      // the one in SpawnSpecial, repeat the wanted roll.
      HeadlessSetSeed(seed);
      return seed;
    }
  }
}

// Puts an item out without a draw and without drawing anything. It leaves the same state as a
// successful SpawnSpecial: an occupied marked cell, 30 on the countdown and the active flag set.
void PlaceItem(int16_t kind, int16_t column, int16_t row) {
  Playfield[column][row] = 1;
  SpecialKind = ShownSpecial = kind;
  SpecialMarker = {column, row};
  SpecialCountdown = 30;
  SpecialActive = 1;
}

void FillRow(int r) {
  for (int c = 1; c <= 10; ++c) Playfield[c][r] = 1;
}

// Adding the cells up counts them because an occupied cell holds 1. Row 19 is left out: it holds 1
// in columns 1..10 even when the well is empty.
int OccupiedWellCells() {
  int n = 0;
  for (int c = 1; c <= 10; ++c)
    for (int r = 0; r <= 18; ++r) n += Playfield[c][r];
  return n;
}

// The text must have at least two characters, since both are read without a length check.
bool CountdownShows(std::string_view two) {
  return CellShows(uint8_t(two[0]), 268, 160) && CellShows(uint8_t(two[1]), 276, 160);
}

// The SPECIAL box holds exactly the name, drawn at (220, 140) in colour 9.
::testing::AssertionResult BoxShows(std::string_view name) {
  // Takes the pixels the screen really showed. The area is then blanked, the name is drawn there
  // by DrawText as the reference, and the second pass compares the two while putting the old
  // pixels back.
  uint8_t expected[15][79];
  for (int y = 138; y <= 152; ++y)
    for (int x = 225; x <= 303; ++x) {
      expected[y - 138][x - 225] = Pixel(x, y);
      Pixel(x, y) = 0;
    }
  // The cursor is global and tests look at it after this call. Without the restore, a check for
  // colour 9 would only see the 9 set here.
  const TextCursorState saved = TextCursor;
  TextCursor = {220, 140, 9};
  DrawText(name);
  TextCursor = saved;
  for (int y = 138; y <= 152; ++y)
    for (int x = 225; x <= 303; ++x) {
      const uint8_t want = Pixel(x, y);
      Pixel(x, y) = expected[y - 138][x - 225];
      if (want != expected[y - 138][x - 225])
        return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") differs from " << name;
    }
  return ::testing::AssertionSuccess();
}

// Colour 5 serves as a trace: where it survives nothing was drawn, and where it is gone the field
// was redrawn. Both corners are included.
void Smear(int x1, int y1, int x2, int y2) {
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) Pixel(x, y) = 5;
}

TEST_F(SpecialsTest, LowRollPlacesTheItemOnAnOccupiedCell) {
  for (int16_t kind = 1; kind <= 9; ++kind) {
    SetUp();
    for (int r = 1; r <= 18; ++r) Playfield[10][r] = 1;  // never marked
    // With column 10 ruled out, this is the one cell left to mark, so the expected marker is exact
    // whatever the generator draws.
    Playfield[4][12] = 1;
    Smear(225, 138, 303, 152);
    // These are the two countdown cells: anchors 268 and 276 with pixels 1..8 give 269..284.
    Smear(269, 161, 284, 168);
    SeedForRoll(kind);
    SpawnSpecial();
    EXPECT_EQ(SpecialKind, kind);
    EXPECT_EQ(ShownSpecial, kind);
    EXPECT_EQ(SpecialCountdown, 30);
    EXPECT_EQ(SpecialActive, 1);
    EXPECT_EQ(SpecialMarker.Column, 4) << "kind " << kind;
    EXPECT_EQ(SpecialMarker.Row, 12) << "kind " << kind;
    EXPECT_TRUE(BoxShows(SpecialNames[kind]));
    EXPECT_EQ(TextCursor.Colour, 9);
    EXPECT_TRUE(AllColour(269, 161, 284, 168, 5)) << "the countdown waits for the clock";
  }
}

TEST_F(SpecialsTest, NoPlacementWhileAnItemIsOutOrAnEffectWasTaken) {
  // In the first three cases the roll is low, so only the flags can prevent a placement. In the
  // last both flags are clear and only the high roll does.
  const struct {
    uint8_t active, taken;
    int roll;
  } cases[] = {{1, 0, 3}, {0, 1, 3}, {1, 1, 9}, {0, 0, 0}};
  for (const auto& c : cases) {
    SetUp();
    FillRow(18);
    if (c.active) PlaceItem(SpecialStaircase, 2, 18);
    // 17 instead of the usual 30, so that a countdown wrongly started afresh would be noticed.
    SpecialCountdown = c.active ? 17 : 0;
    EffectTaken = c.taken;
    SeedForRoll(c.roll);
    SpawnSpecial();
    EXPECT_EQ(SpecialActive, c.active);
    EXPECT_EQ(SpecialCountdown, c.active ? 17 : 0);
    EXPECT_EQ(SpecialMarker.Row, c.active ? 18 : NoMarkerRow);
    EXPECT_EQ(ShownSpecial, c.active ? SpecialStaircase : SpecialNone);
  }
}

TEST_F(SpecialsTest, NothingToMarkLeavesTheLandingAsIfTheRollWereHigh) {
  // Only column 10 holds blocks: a bar standing on an empty well.
  for (int r = 15; r <= 18; ++r) Playfield[10][r] = 1;
  const uint32_t seed = SeedForRoll(1);
  HeadlessSetSeed(seed);
  // Spends the single draw of a landing, so the next number is what the generator must give after
  // SpawnSpecial. A further draw to pick a cell would shift it.
  RandomBelow(75);
  const int next = RandomBelow(1000);
  HeadlessSetSeed(seed);
  Smear(225, 138, 303, 152);
  SpawnSpecial();
  EXPECT_EQ(SpecialActive, 0);
  EXPECT_EQ(SpecialCountdown, 0);
  EXPECT_EQ(ShownSpecial, 0);
  EXPECT_EQ(SpecialMarker.Row, NoMarkerRow);
  EXPECT_TRUE(AllColour(225, 138, 303, 152, 5)) << "the box is left alone";
  EXPECT_EQ(RandomBelow(1000), next) << "one draw, as at any landing";
}

TEST_F(SpecialsTest, EachItemTakesItsEffectThenGoes) {
  for (int16_t kind = 1; kind <= 9; ++kind) {
    SetUp();
    FillRow(18);
    Playfield[3][17] = 1;
    Playfield[9][8] = 1;  // STAIRCASE keeps it
    PlaceItem(kind, 3, 17);
    const int before = OccupiedWellCells();
    LevelTime = {2, 15};
    SpeedSetting = 29;
    Score = 40;
    // Covers the three SPEED cells, 272..295, so that a missing redraw leaves colour 5 behind.
    Smear(272, 87, 295, 94);
    const uint32_t seed = 777 + uint32_t(kind);
    HeadlessSetSeed(seed);
    ApplySpecial();

    switch (kind) {
      case SpecialClear:
        EXPECT_EQ(OccupiedWellCells(), 0);
        for (int c = 1; c <= 10; ++c) EXPECT_EQ(Playfield[c][19], 1);
        EXPECT_TRUE(AllColour(101, 11, 200, 190, 0));
        break;
      case SpecialUpLevel:
        EXPECT_EQ(Level, 1);
        EXPECT_EQ(SpeedSetting, 28);
        // The level time is set anew to 4:40, not added to the 2:15 that was left.
        EXPECT_EQ(LevelTime.Minutes, 4);
        EXPECT_EQ(LevelTime.Seconds, 40);
        break;
      case SpecialSlowDown:
        EXPECT_EQ(SpeedSetting, 30);
        EXPECT_EQ(FallDelay, 15);
        break;
      case SpecialMoreTime:
        EXPECT_EQ(LevelTime.Minutes, 3);
        EXPECT_EQ(LevelTime.Seconds, 15);
        EXPECT_TRUE(CellShows('3', 270, 106));
        break;
      case SpecialBomb: EXPECT_EQ(FallingPiece.Kind, KindBomb); break;
      case SpecialPoints:
        EXPECT_EQ(Score, 1040);
        EXPECT_TRUE(CellShows('1', 271, 6) && CellShows('0', 279, 6) && CellShows('4', 287, 6) &&
                    CellShows('0', 295, 6));
        break;
      case SpecialSpeedUp:
        EXPECT_EQ(SpeedSetting, 28);
        EXPECT_EQ(FallDelay, 14);
        break;
      case SpecialStaircase:
        // The four steps run from (10, 7) down to (7, 10). The block at (9, 8) was there already,
        // so the count grows by 3.
        EXPECT_EQ(OccupiedWellCells(), before + 3);
        EXPECT_EQ(Playfield[10][7] + Playfield[9][8] + Playfield[8][9] + Playfield[7][10], 4);
        break;
      case SpecialRandomize: {
        // Keeps the result, rebuilds the well as it was before the effect and replays the same
        // seed on it. The array must have the dimensions of Playfield, as it is copied whole.
        uint8_t expected[13][21];
        std::memcpy(expected, Playfield, sizeof expected);
        std::memset(Playfield, 0, sizeof Playfield);
        FillRow(18);
        Playfield[3][17] = 1;
        Playfield[9][8] = 1;
        HeadlessSetSeed(seed);
        for (int i = 1; i <= 20; ++i) {
          // Column before row, as in the effect: swapping the draws would give other cells. Twenty
          // draws may hit a cell twice or one already filled, so the cells are compared rather
          // than counted.
          const int c = RandomBelow(10) + 1;
          const int r = RandomBelow(12) + 7;
          Playfield[c][r] = 1;
        }
        for (int c = 1; c <= 10; ++c)
          for (int r = 0; r <= 18; ++r) EXPECT_EQ(expected[c][r], Playfield[c][r]) << "cell " << c << ", " << r;
        for (int c = 1; c <= 10; ++c)
          for (int r = 0; r <= 6; ++r) EXPECT_EQ(expected[c][r], 0) << "only rows 7..18, cell " << c << ", " << r;
        break;
      }
    }
    if (kind != SpecialSlowDown && kind != SpecialSpeedUp && kind != SpecialUpLevel) {
      EXPECT_EQ(SpeedSetting, 29) << "kind " << kind;
    }
    if (kind != SpecialBomb) {
      EXPECT_EQ(FallingPiece.Kind, KindT) << "kind " << kind;
    }

    // Then the same ending for all: taken, SPEED redrawn, the item gone.
    EXPECT_EQ(EffectTaken, 1) << "kind " << kind;
    EXPECT_EQ(ShownSpecial, 0);
    EXPECT_EQ(SpecialMarker.Row, NoMarkerRow);
    EXPECT_EQ(SpecialCountdown, 0);
    EXPECT_EQ(SpecialActive, 0);
    EXPECT_EQ(CountColour(272, 87, 295, 94, 5), 0) << "SPEED redrawn, kind " << kind;
    EXPECT_TRUE(BoxShows("NONE"));
    EXPECT_TRUE(CountdownShows("00"));
  }
}

TEST_F(SpecialsTest, SlowdownAddsOneStepAtAnySpeed) {
  const struct {
    // The delay is half the new speed setting, cut towards zero: 31 gives 15, and -2 gives -1.
    int16_t speed, speedAfter, delayAfter;
  } cases[] = {{29, 30, 15}, {30, 31, 15}, {1, 2, 1}, {-3, -2, -1}};
  for (const auto& c : cases) {
    SetUp();
    PlaceItem(SpecialSlowDown, 1, 18);
    SpeedSetting = c.speed;
    ApplySpecial();
    EXPECT_EQ(SpeedSetting, c.speedAfter);
    EXPECT_EQ(FallDelay, c.delayAfter);
  }
  // Past 35 the SPEED value goes negative and shows its minus sign.
  SpeedSetting = 36;
  PlaceItem(SpecialSlowDown, 1, 18);
  ApplySpecial();
  // The field shows 35 minus the setting: 36 + 1 = 37 gives -2.
  EXPECT_TRUE(CellShows('-', 271, 86) && CellShows('2', 279, 86));
}

TEST_F(SpecialsTest, MoreTimeShowsAtOnceAndTheClockRunsOnFromIt) {
  LevelTime = {2, 15};
  PlaceItem(SpecialMoreTime, 5, 18);
  ApplySpecial();
  EXPECT_TRUE(CellShows('3', 270, 106));
  ClockStep(1);
  // 3:14 proves that the clock counts on from the raised 3:15 and not from the old 2:15.
  EXPECT_EQ(LevelTime.Minutes, 3);
  EXPECT_EQ(LevelTime.Seconds, 14);
  EXPECT_TRUE(CellShows('3', 270, 106) && CellShows('1', 286, 106) && CellShows('4', 294, 106));
}

TEST_F(SpecialsTest, UplevelAtLevelFourteenLosesTheGameAtTheNextClockStep) {
  Level = 14;
  SpeedSetting = 2;
  ResetLevelTime();
  PlaceItem(SpecialUpLevel, 5, 18);
  ApplySpecial();
  EXPECT_EQ(Level, 15);
  EXPECT_EQ(LevelTime.Minutes, 0);
  EXPECT_EQ(LevelTime.Seconds, 0);
  EXPECT_EQ(SpeedSetting, 1);
  // The setting drops from 2 to 1, and half of 1 is cut to 0.
  EXPECT_EQ(FallDelay, 0);
  // The item itself does not end the game. The next clock step does, finding no level time left.
  EXPECT_EQ(GameOver, 0);
  HeadlessQueueKey(0, ' ', 0);
  ClockStep(1);
  EXPECT_EQ(GameOver, 1);
}

TEST_F(SpecialsTest, CompletingTheRowTakesItemsOneToSixAndDisarmsThePenalties) {
  // The landing goes on with the spawn: a new item only where none was taken.
  for (int16_t kind = 1; kind <= 9; ++kind) {
    SetUp();
    FillRow(18);
    // This block outlives the completed row, so one occupied cell remains for every item but
    // CLEAR.
    Playfield[2][17] = 1;
    PlaceItem(kind, 6, 18);
    ScanFullRows();
    const bool taken = kind <= 6;
    EXPECT_EQ(EffectTaken, taken) << "kind " << kind;
    EXPECT_EQ(LinesCleared, 1);
    // The row alone earns 5 points here, and POINTS adds its 1000 to them.
    EXPECT_EQ(Score, kind == SpecialPoints ? 1005 : 5) << "kind " << kind;
    EXPECT_EQ(SpeedSetting, kind == SpecialUpLevel ? 29 : kind == SpecialSlowDown ? 31 : 30) << "kind " << kind;
    EXPECT_EQ(OccupiedWellCells(), kind == SpecialClear ? 0 : 1) << "kind " << kind;
    EXPECT_EQ(SpecialActive, 0);
    EXPECT_EQ(SpecialMarker.Row, NoMarkerRow);

    // CLEAR has emptied the well, and a spawn needs an occupied cell outside column 10. With that
    // and a low roll given, only EffectTaken can stop the new item.
    Playfield[2][18] = 1;
    SeedForRoll(4);
    SpawnSpecial();
    EXPECT_EQ(SpecialActive, !taken) << "kind " << kind;
  }
}

TEST_F(SpecialsTest, CountdownEndTakesThePenaltiesAndRemovesTheRest) {
  for (int16_t kind = 1; kind <= 9; ++kind) {
    SetUp();
    PlaceItem(kind, 6, 18);
    LevelTime = {4, 0};
    // 29 steps take the countdown from 30 to 1 with the item still out; the thirtieth ends it.
    for (int s = 1; s <= 29; ++s) ClockStep(int16_t(s));
    ASSERT_EQ(SpecialActive, 1) << "kind " << kind;
    ClockStep(30);
    EXPECT_EQ(SpecialActive, 0);
    EXPECT_EQ(SpecialCountdown, 0);
    EXPECT_EQ(SpecialMarker.Row, NoMarkerRow);
    EXPECT_TRUE(BoxShows("NONE"));
    EXPECT_TRUE(CountdownShows("00"));
    // Items 7 to 9 strike when their time runs out, while 1 to 6 vanish without effect.
    const bool taken = kind >= 7;
    EXPECT_EQ(EffectTaken, taken) << "kind " << kind;
    EXPECT_EQ(SpeedSetting, kind == SpecialSpeedUp ? 29 : 30) << "kind " << kind;
    EXPECT_EQ(Level, 0);
    EXPECT_EQ(Score, 0);
    EXPECT_EQ(LevelTime.Minutes, 3) << "kind " << kind;
    EXPECT_EQ(LevelTime.Seconds, 30);
    const int cells = OccupiedWellCells();
    if (kind == SpecialStaircase) {
      // Four steps of the staircase and the marked block at (6, 18), which is not one of them.
      EXPECT_EQ(cells, 5);
    } else if (kind == SpecialRandomize) {
      // Repeated draws make the exact number depend on the seed, so only growth is checked.
      EXPECT_GT(cells, 1);
    } else {
      EXPECT_EQ(cells, 1) << "kind " << kind;
    }
  }
}

TEST_F(SpecialsTest, CountdownShowsTwentyNineFirstAndNeverThirty) {
  FillRow(18);
  SeedForRoll(SpecialPoints);
  Smear(269, 161, 284, 168);
  SpawnSpecial();
  EXPECT_TRUE(AllColour(269, 161, 284, 168, 5));
  ClockStep(1);
  EXPECT_EQ(SpecialCountdown, 29);
  EXPECT_TRUE(CountdownShows("29"));
  for (int s = 2; s <= 25; ++s) ClockStep(int16_t(s));
  // 25 steps from 30 leave 5, shown with a leading zero.
  EXPECT_TRUE(CountdownShows("05"));

  // Taken by its row: the field drops to "00" at once.
  ScanFullRows();
  EXPECT_TRUE(CountdownShows("00"));
  EXPECT_TRUE(BoxShows("NONE"));
  // A step after the item is gone must not take the countdown below 0.
  ClockStep(26);
  EXPECT_EQ(SpecialCountdown, 0);
  EXPECT_TRUE(CountdownShows("00"));
}

TEST_F(SpecialsTest, TheMarkedCellIsDrawnWithTheSpecialTile) {
  FillRow(18);
  SeedForRoll(SpecialClear);
  SpawnSpecial();
  // Cell (column, row) covers pixels 1..10 past this origin: column 1 starts at x = 101, and row
  // 18 spans y = 181..190.
  const int x0 = 10 * SpecialMarker.Column + 90, y0 = 10 * SpecialMarker.Row;
  for (int t = 1; t <= 10; ++t)
    for (int u = 1; u <= 10; ++u) ASSERT_EQ(Pixel(x0 + u, y0 + t), TilePixel(SpecialTile, t, u));
  // Removing the item leaves the block in place, so its cell must go back to the ordinary block
  // tile.
  ClearSpecial();
  for (int t = 1; t <= 10; ++t)
    for (int u = 1; u <= 10; ++u) {
      const uint8_t tile = TilePixel(BlockStyle, t, u);
      ASSERT_EQ(Pixel(x0 + u, y0 + t), tile == 0 ? 0 : tile);
    }
}

}  // namespace
