// The game loop's pace: 1000 passes to a 55 ms tick, few sleeps, the lead
// kept within a frame, and the passes taken in one wait counted from where
// the pace stands.
#include <gtest/gtest.h>

#include "platform/pacing.h"

namespace {

// A machine whose passes take no time at all: only the sleeps move the clock.
TEST(PacingTest, AThousandPassesLastOneTimerTick) {
  PaceReset();
  int64_t now = 5000000;
  int sleeps = 0;
  for (int pass = 0; pass < 1000; ++pass) {
    int64_t sleep = PaceStep(now);
    if (sleep > 0) {
      EXPECT_GE(sleep, PaceLeadMicros);
      EXPECT_LE(sleep, PaceLeadMicros + 55);
      ++sleeps;
      now += sleep;
    }
  }
  EXPECT_GE(now - 5000000, 55000 - PaceLeadMicros);
  EXPECT_LE(now - 5000000, 55000);
  // A few long sleeps, not one a pass: the wake-ups are what costs.
  EXPECT_GE(sleeps, 55000 / (PaceLeadMicros + 55));
  EXPECT_LE(sleeps, 55000 / PaceLeadMicros);
}

TEST(PacingTest, SlowPassesCatchUpButALongStallIsForgiven) {
  PaceReset();
  int64_t now = 0;
  PaceStep(now);
  // 50 ms late (a slow stretch): the passes run without sleeping until the
  // lost time is made up, and the lead is run up.
  now += 50000;
  int free = 0;
  while (PaceStep(now) == 0) ++free;
  EXPECT_GE(free, (50000 + PaceLeadMicros) / 55 - 1);
  EXPECT_LE(free, (50000 + PaceLeadMicros) / 55 + 1);
  // After a long wait the deadline starts again from the clock, so the game
  // does not race through two seconds' worth of passes.
  now += 2000000;
  EXPECT_EQ(PaceStep(now), 0);
  int passes = 1;
  while (PaceStep(now) == 0) ++passes;
  EXPECT_LE(passes, PaceLeadMicros / 55 + 2);
}

// As the game runs it: the clock read on one pass in PaceClockEvery. A
// thousand passes still last one tick, and no burst runs more than a VGA
// frame ahead of its deadline.
TEST(PacingTest, PassesWithoutTheClockKeepThePaceAndTheLead) {
  PaceReset();
  const int64_t start = 7000000;
  int64_t now = start;
  int read = 0;
  for (int pass = 0; pass < 1000; ++pass) {
    if (PaceSkipClock()) continue;
    ++read;
    int64_t sleep = PaceStep(now);
    EXPECT_LE(sleep, 1000000 / 70) << pass;
    now += sleep;
  }
  EXPECT_LE(read, 1000 / PaceClockEvery + 1);
  EXPECT_GE(now - start, 55000 - 1000000 / 70);
  EXPECT_LE(now - start, 55000);
}

// The passes before the next tick, taken in one wait: counted from where the
// pace stands, whole passes only and never more than asked for, and the pace
// goes on from after them, so that a pass and 999 idle ones last one tick.
TEST(PacingTest, IdlePassesGoByFromWhereThePaceStands) {
  PaceReset();
  const int64_t start = 3000000;
  EXPECT_EQ(PaceStep(start), 0);
  const int64_t from = PaceIdleFrom(start);
  EXPECT_EQ(from, start + 55);  // the end of the pass just run
  struct Step {
    int64_t At;  // from from
    int Most;
    int Want;
  } steps[] = {
      {-40, 999, 0},            // a key before the pass is over
      {54, 999, 0},             // none over yet
      {10 * 55 + 54, 999, 10},  // ten whole passes
      {10 * 55 + 54, 989, 0},   // the same moment: nothing new
      {700 * 55, 20, 20},       // no more than asked for
      {999 * 55 + 3, 969, 969},
  };
  for (const Step& s : steps) EXPECT_EQ(PaceIdleOver(from + s.At, s.Most), s.Want) << s.At;
  EXPECT_EQ(PaceIdleFrom(from + 999 * 55 + 3), start + 1000 * 55);
  EXPECT_EQ(PaceIdleOver(from + 2000000, 0), 0);
  // After a long wait the pace starts again from the clock.
  EXPECT_EQ(PaceIdleFrom(from + 2000000), from + 2000000);
}

}  // namespace
