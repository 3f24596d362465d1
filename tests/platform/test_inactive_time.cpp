// The time taken out while the game is held: every span left out, the
// game's time standing still in one, a deadline reached only in it.
#include <gtest/gtest.h>

#include "platform/inactive_time.h"

namespace {

TEST(InactiveTimeTest, TheGamesTimeLeavesOutEverySpanAndStandsStillInOne) {
  InactiveTime t;
  EXPECT_EQ(GameTimeAt(t, 1000), 1000);
  InactiveBegin(t, 1000);
  InactiveBegin(t, 1500);  // already inactive: the span began at 1000
  EXPECT_TRUE(IsInactive(t));
  const struct { int64_t Now, Game; } during[] = {{1000, 1000}, {1001, 1000}, {900000, 1000}};
  for (const auto& c : during) EXPECT_EQ(GameTimeAt(t, c.Now), c.Game) << c.Now;
  InactiveEnd(t, 5000);
  InactiveEnd(t, 6000);  // already active: nothing more is taken out
  EXPECT_FALSE(IsInactive(t));
  EXPECT_EQ(GameTimeAt(t, 5000), 1000);
  EXPECT_EQ(GameTimeAt(t, 7000), 3000);
  InactiveBegin(t, 8000);
  InactiveEnd(t, 8500);
  EXPECT_EQ(GameTimeAt(t, 9000), 4500);
}

TEST(InactiveTimeTest, ADeadlineIsReachedOnlyInTheGamesTime) {
  InactiveTime t;
  t.TakenOut = 100;
  // Active: the game's time runs with the real one.
  EXPECT_EQ(RealTimeLeft(t, 1100, 1500), 500);
  EXPECT_EQ(RealTimeLeft(t, 1100, 1000), 0);
  EXPECT_EQ(RealTimeLeft(t, 1100, 900), 0);
  // Inactive: the time left is not known until the window is back, but a
  // deadline already reached stays reached.
  InactiveBegin(t, 1100);
  EXPECT_EQ(RealTimeLeft(t, 50000, 1500), INT64_MAX);
  EXPECT_EQ(RealTimeLeft(t, 50000, 1000), 0);
  InactiveEnd(t, 50000);
  EXPECT_EQ(RealTimeLeft(t, 50000, 1500), 500);
}

}  // namespace
