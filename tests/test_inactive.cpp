// Time taken out while the window is inactive: the headless platform's
// inactive spans, and a game held through an hour away.
#include <cstdint>
#include <vector>

#include "fixtures/game/game_fixture.h"
#include "platform/headless/headless.h"
#include "platform/headless/script.h"
#include "support.h"

namespace {

class InactiveTest : public GameTest {};

TEST_F(InactiveTest, WaitsAndPassesReachingIntoASpanEndThatMuchLater) {
  HeadlessSetStartTime(10, 0, 0);
  HeadlessQueueInactive(500000, 1500000);
  WaitMilliseconds(1000);
  EXPECT_EQ(HeadlessNow(), 2000000);
  ClockReading c = ReadClock();
  EXPECT_EQ(c.Seconds, 1);
  EXPECT_EQ(c.Hundredths, 0);

  // A span that begins and ends within one pass holds that pass.
  HeadlessQueueInactive(2000010, 2000030);
  PaceGamePass();
  EXPECT_EQ(HeadlessNow(), 2000000 + GamePassMicroseconds + 20);
  // Overlapping spans are one span.
  HeadlessQueueInactive(3000000, 4000000);
  HeadlessQueueInactive(3500000, 4500000);
  WaitMilliseconds(2000);
  EXPECT_EQ(HeadlessNow(), 2000075 + 2000000 + 1500000);
  EXPECT_FALSE(HeadlessIsInactive());

  // Without an end the program is held for ever, which a script reports.
  HeadlessQueueInactive(HeadlessNow() + 1000, INT64_MAX);
  EXPECT_THROW(WaitMilliseconds(10), ScriptEnded);
  EXPECT_TRUE(HeadlessIsInactive());
}

TEST_F(InactiveTest, TheScriptLineMakesASpanAndTheKeysAfterComeLater) {
  std::string error;
  ASSERT_TRUE(LoadScript("wait 1000\ninactive 5000\nkey Enter\n", error)) << error;
  WaitMilliseconds(1001);
  EXPECT_EQ(HeadlessNow(), 6001000) << "the wait was held through the span";
  EXPECT_TRUE(KeyWaiting());
  EXPECT_EQ(ReadClock().Seconds, 1);
  for (const char* bad : {"inactive\n", "inactive 0\n", "inactive -3\n", "inactive x\n"})
    EXPECT_FALSE(LoadScript(bad, error)) << bad;
}

// What a game shows and holds at a moment.
struct GameMoment {
  ClockValue Play, Level;
  int16_t Countdown;
  int32_t Points;
  FallingPieceState Piece;
  std::vector<uint8_t> Well, Screen;
  ClockReading Clock;
};

GameMoment TakeMoment() {
  GameMoment m{PlayTime, LevelTime, SpecialCountdown, Score, FallingPiece, {}, {}, ReadClock()};
  m.Well.assign(&Playfield[0][0], &Playfield[0][0] + sizeof Playfield);
  m.Screen.assign(Framebuffer, Framebuffer + ScreenBytes);
  return m;
}

// A game of a few pieces spread over the well, and one more piece after
// `away` microseconds with the window inactive from 6 s into the game.
// The seed is one whose pieces bring a special item early.
constexpr uint32_t Seed = 1;
constexpr int64_t AwayFromMs = 6000;

GameMoment PlayWithTimeAway(int64_t awayMs, int endMs) {
  HeadlessReset();
  HeadlessSetSeed(Seed);
  SetVideoMode(GraphicsMode);
  SetUpLevelZeroGame();
  const int64_t start = DrawScreenOfGame();
  for (int i = 0; i < 7; ++i) {
    const int at = 300 + 700 * i;
    for (int k = 0; k < i; ++k) HeadlessQueueKey(start + int64_t(at + 10 * k) * 1000, '6', 0);
    HeadlessQueueKey(start + int64_t(at + 100) * 1000, '2', 0);
  }
  if (awayMs > 0) HeadlessQueueInactive(start + AwayFromMs * 1000, start + (AwayFromMs + awayMs) * 1000);
  if (endMs > 7000) HeadlessQueueKey(start + (7000 + awayMs) * 1000, '2', 0);
  HeadlessSetLimit(start / 1000 + endMs + awayMs);
  try {
    RunGame();
  } catch (const ScriptEnded&) {
  }
  HeadlessSetLimit(-1);
  return TakeMoment();
}

TEST_F(InactiveTest, AnHourAwayMovesNoClockAndLetsNoPieceFall) {
  const GameMoment before = PlayWithTimeAway(0, int(AwayFromMs));
  ASSERT_GT(before.Countdown, 0) << "choose a seed that brings a special item before the span";
  ASSERT_LT(before.Countdown, 30);
  ASSERT_EQ(GameOver, 0);

  const GameMoment here = PlayWithTimeAway(0, 9000);
  const GameMoment away = PlayWithTimeAway(3600 * 1000, 9000);
  EXPECT_EQ(GameOver, 0);
  EXPECT_EQ(away.Play.Minutes, here.Play.Minutes);
  EXPECT_EQ(away.Play.Seconds, here.Play.Seconds);
  EXPECT_EQ(away.Level.Minutes, here.Level.Minutes);
  EXPECT_EQ(away.Level.Seconds, here.Level.Seconds);
  EXPECT_EQ(away.Countdown, here.Countdown);
  EXPECT_GT(away.Countdown, 0);
  EXPECT_EQ(away.Points, here.Points);
  EXPECT_EQ(away.Piece.Y, here.Piece.Y) << "a piece fell while the window was away";
  EXPECT_EQ(away.Piece.X, here.Piece.X);
  EXPECT_TRUE(away.Well == here.Well);
  EXPECT_TRUE(away.Screen == here.Screen) << "the TIME, LTIME and countdown fields differ";
  EXPECT_EQ(away.Clock.Seconds, here.Clock.Seconds);
  EXPECT_EQ(away.Clock.Minutes, here.Clock.Minutes);
  EXPECT_EQ(away.Clock.Hours, here.Clock.Hours);
}

}  // namespace
