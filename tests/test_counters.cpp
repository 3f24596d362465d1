// The counters of a game: speed, level time, score, the clock step and the
// panel fields they are written into.
#include <cstdint>
#include <cstring>
#include <string_view>

#include "display/text.h"
#include "frontend/game_over.h"
#include "game/counters.h"
#include "game/playfield.h"
#include "game/items.h"
#include "fixtures/game/game_fixture.h"
#include "support.h"

namespace {

// The tests set the game's global counters directly, call one counter function, and read back the
// globals and the pixels of the panel. ClockStep ties most of them together: a new seconds reading
// adds to PlayTime, takes from LevelTime and redraws fields, and a level time already used up
// loses the game after a key. Time and keys come from the headless platform, so a step that times
// out needs its key queued beforehand.
class CountersTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    SetUpLevelZeroGame();
    TextCursor = {0, 0, 9};
  }
};

// Character i of text at (x0 + 8i, y0); ":" is a black cell.
::testing::AssertionResult FieldShows(std::string_view text, int x0, int y0) {
  for (size_t i = 1; i <= text.size(); ++i) {
    const int x = x0 + 8 * int(i);
    const bool ok =
        text[i - 1] == ':' ? AllColour(x + 1, y0 + 1, x + 8, y0 + 8, 0) : CellShows(uint8_t(text[i - 1]), x, y0);
    if (!ok) return ::testing::AssertionFailure() << "cell " << i << " at x " << x << " is not '" << text[i - 1] << "'";
  }
  return ::testing::AssertionSuccess();
}

// Paints a rectangle, so a field that leaves a cell undrawn shows it.
void Smear(int x1, int y1, int x2, int y2) {
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) Pixel(x, y) = 5;
}

TEST_F(CountersTest, FallDelayIsHalfTheSpeedTruncatedTowardZero) {
  const struct {
    int16_t speed, delay;
  } cases[] = {{30, 15}, {29, 14}, {2, 1}, {1, 0}, {0, 0}, {-1, 0}, {-3, -1}, {-4, -2}};
  // The odd negative speed tells truncation from rounding down: -3 / 2 must give -1, not -2.
  for (const auto& c : cases) {
    SpeedSetting = c.speed;
    DeriveFallDelay();
    EXPECT_EQ(FallDelay, c.delay) << "speed " << c.speed;
  }
}

TEST_F(CountersTest, LevelTimeShrinksTwentySecondsPerLevelAndNeverGoesBelowZero) {
  const struct {
    int16_t level, minutes, seconds;
  } cases[] = {{0, 5, 0},   {1, 4, 40}, {3, 4, 0},  {5, 3, 20}, {13, 0, 40},
               {14, 0, 20}, {15, 0, 0}, {16, 0, 0}, {200, 0, 0}};
  // The expected time is 300 - 20 * level seconds: level 5 gives 200, or 3:20, and level 15 gives
  // exactly 0. Level 200 would give -3700 and is held at 0.
  for (const auto& c : cases) {
    Level = c.level;
    // A value no case expects, so a reset that skipped the write at zero would show.
    LevelTime = {7, 7};
    ResetLevelTime();
    EXPECT_EQ(LevelTime.Minutes, c.minutes) << "level " << c.level;
    EXPECT_EQ(LevelTime.Seconds, c.seconds) << "level " << c.level;
  }
}

TEST_F(CountersTest, ScoreCountsPast32767AndStopsAtTheLargest32BitValue) {
  const struct {
    int32_t before, points, after;
  } cases[] = {
      {32767, 1, 32768},
      {32000, 1000, 33000},
      {2147483647 - 5, 5, 2147483647},
      {2147483647 - 5, 1000, 2147483647},
      {2147483647, 2147483647, 2147483647},
  };
  // The sum can pass the 32-bit range before it is stored: 2147483642 + 5 just reaches the limit,
  // while + 1000 must stop there instead of wrapping negative.
  for (const auto& c : cases) {
    Score = c.before;
    AddScore(c.points);
    EXPECT_EQ(Score, c.after) << c.before << " + " << c.points;
  }
}

TEST_F(CountersTest, ClockStepCountsOnlyAChangeOfTheSecondsReading) {
  LastSecond = 12;
  PlayTime = {0, 3};
  LevelTime = {2, 0};
  ClockStep(12);
  EXPECT_EQ(PlayTime.Seconds, 3);
  EXPECT_EQ(LevelTime.Minutes, 2);
  EXPECT_EQ(LevelTime.Seconds, 0);

  // However long a pause, the next reading counts as one second.
  ClockStep(47);
  EXPECT_EQ(LastSecond, 47);
  EXPECT_EQ(PlayTime.Minutes, 0);
  EXPECT_EQ(PlayTime.Seconds, 4);
  // 2:00 has no seconds to take from, so a minute is borrowed: 1:59.
  EXPECT_EQ(LevelTime.Minutes, 1);
  EXPECT_EQ(LevelTime.Seconds, 59);
  EXPECT_TRUE(FieldShows("04", 278, 66));
  EXPECT_TRUE(FieldShows("1", 262, 106));
  EXPECT_TRUE(FieldShows("59", 278, 106));
  EXPECT_EQ(GameOver, 0);
}

TEST_F(CountersTest, PlayTimeMinutesAreDrawnOnlyWhenTheyChange) {
  PlayTime = {0, 58};
  // The one-digit minute cell: anchor 262 + 8 = 270, with its pixels from 271 to 278.
  Smear(271, 67, 278, 74);
  ClockStep(1);
  EXPECT_TRUE(AllColour(271, 67, 278, 74, 5)) << "minutes drawn before they changed";
  EXPECT_TRUE(FieldShows("59", 278, 66));
  ClockStep(2);
  EXPECT_EQ(PlayTime.Minutes, 1);
  EXPECT_EQ(PlayTime.Seconds, 0);
  EXPECT_TRUE(FieldShows("1", 262, 66));
  EXPECT_TRUE(FieldShows("00", 278, 66));

  // Ten minutes and more: the second digit covers the "[".
  PlayTime = {9, 59};
  ClockStep(3);
  // Two digits fill x 271..286 and end just before the seconds, whose first pixel column is 287.
  EXPECT_TRUE(FieldShows("10", 262, 66));
}

TEST_F(CountersTest, LevelFourteenRunsOutAtTheTwentyFirstClockStep) {
  Level = 14;
  ResetLevelTime();
  HeadlessQueueKey(0, 'x', 0);
  for (int step = 1; step <= 20; ++step) {
    ClockStep(int16_t(step % 60));
    ASSERT_EQ(GameOver, 0) << "lost at step " << step;
  }
  // Level 14 starts at 0:20, so twenty steps reach 0:00 with the game still on; the loss comes
  // from the step that finds no time left.
  EXPECT_EQ(LevelTime.Minutes, 0);
  EXPECT_EQ(LevelTime.Seconds, 0);
  EXPECT_TRUE(FieldShows("0", 262, 106));
  EXPECT_TRUE(FieldShows("00", 278, 106));

  const int64_t before = HeadlessNow();
  ClockStep(21);
  EXPECT_EQ(GameOver, 1);
  // The time-out holds for at least 500 ms, counted here in microseconds.
  EXPECT_GE(HeadlessNow() - before, 500000);
  EXPECT_FALSE(KeyWaiting()) << "the time-out takes one key";
  EXPECT_TRUE(FieldShows("0", 262, 106));
  EXPECT_TRUE(FieldShows("00", 278, 106));
  EXPECT_EQ(PlayTime.Seconds, 21);
}

TEST_F(CountersTest, TimeOutWaitsForAKeyBeforeTheGameIsLost) {
  LevelTime = {0, 0};
  // The key comes long after the 500 ms hold, so reaching 3 s proves that the step waited for it.
  HeadlessQueueKey(3000000, 'q', 0);
  ClockStep(1);
  EXPECT_GE(HeadlessNow(), 3000000);
  EXPECT_EQ(GameOver, 1);
}

TEST_F(CountersTest, PanelFieldsUseTheirFormsAndAnchors) {
  // A shorter value blanks the cells of the longer one before it.
  Level = 12;
  DrawLevel();
  EXPECT_TRUE(FieldShows("12", 263, 46));
  Level = 7;
  DrawLevel();
  EXPECT_TRUE(FieldShows("7:", 263, 46));

  SpeedSetting = 2;  // shows 33
  DrawSpeed();
  SpeedSetting = 30;
  DrawSpeed();
  // The panel shows 35 - SpeedSetting: 2 gives 33, 30 gives 5 and 40 gives -5. Both cells after
  // the 5 must be black, or a digit of the 33 would remain.
  EXPECT_TRUE(FieldShows("5::", 263, 86));
  SpeedSetting = 40;
  DrawSpeed();
  EXPECT_TRUE(FieldShows("-5:", 263, 86));

  Score = 123456;
  DrawScore();
  EXPECT_TRUE(FieldShows("123456", 263, 6));

  LinesCleared = 42;
  DrawLines();
  EXPECT_TRUE(FieldShows("42", 262, 26));

  PlayTime = {0, 4};
  // The step adds its second before drawing, so 4 is shown as 05.
  ClockStep(1);
  EXPECT_TRUE(FieldShows("05", 278, 66));
}

TEST_F(CountersTest, LevelTimeOfTenMinutesOrMoreSpreadsOverTheColon) {
  LevelTime = {12, 6};
  ClockStep(1);
  EXPECT_TRUE(FieldShows("12", 262, 106));
  EXPECT_TRUE(FieldShows("05", 278, 106));

  // Back to one digit: its cell, and the mark beside it in the text colour
  // on black, whatever the longer minute left there.
  LevelTime = {3, 8};
  // Covers the digit's cell and the mark's cell with colour 5, which neither may keep.
  Smear(271, 106, 286, 115);
  ClockStep(2);
  EXPECT_TRUE(FieldShows("3", 262, 106));
  EXPECT_EQ(CountColour(279, 106, 286, 115, 5), 0);
  EXPECT_GT(CountColour(279, 106, 286, 115, 9), 0);
  // The cell is 8 by 10 pixels, so black and text colour together must account for all 80.
  EXPECT_EQ(CountColour(279, 106, 286, 115, 0) + CountColour(279, 106, 286, 115, 9), 80);
}

}  // namespace
