// Where the real platform puts the picture, and the pace of the game loop.
#include <gtest/gtest.h>

#include "platform/sdl/sdl_geometry.h"
#include "platform/pacing.h"

namespace {

TEST(SdlPicture, FourByThreeCentredWithBlackBorders) {
  struct Case {
    int OutW, OutH;
    PictureRect Want;
  } cases[] = {
      {960, 720, {0, 0, 960, 720}},        // the window as it opens
      {1920, 1080, {240, 0, 1440, 1080}},  // wide screen: bars left and right
      {1366, 768, {171, 0, 1024, 768}},
      {800, 800, {0, 100, 800, 600}},  // tall window: bars above and below
      {640, 400, {53, 0, 533, 400}},   // the raw 320 x 200 shape is too wide for 4:3
      {501, 700, {0, 162, 501, 376}},  // odd sizes round to the nearest pixel
      {1, 1, {0, 0, 1, 1}},
      {0, 480, {0, 0, 0, 0}},  // minimised
  };
  for (const Case& c : cases) {
    PictureRect r = PictureDestination(c.OutW, c.OutH);
    EXPECT_EQ(r.X, c.Want.X) << c.OutW << "x" << c.OutH;
    EXPECT_EQ(r.Y, c.Want.Y) << c.OutW << "x" << c.OutH;
    EXPECT_EQ(r.W, c.Want.W) << c.OutW << "x" << c.OutH;
    EXPECT_EQ(r.H, c.Want.H) << c.OutW << "x" << c.OutH;
  }
}

TEST(SdlPicture, PreScaleReachesTheDestinationWithinOneSourcePixel) {
  EXPECT_EQ(PreScaleFactor(960, 320, 0), 3);  // exact: nothing left to smooth across
  EXPECT_EQ(PreScaleFactor(720, 200, 0), 4);  // 800 rows shrunk to 720
  EXPECT_EQ(PreScaleFactor(2160, 200, 0), 11);
  EXPECT_EQ(PreScaleFactor(150, 200, 0), 1);  // smaller than the screen: no stretch
  EXPECT_EQ(PreScaleFactor(0, 200, 0), 1);
  EXPECT_EQ(PreScaleFactor(2160, 200, 2048), 10);  // kept inside the largest texture
  EXPECT_EQ(PreScaleFactor(2160, 200, 100), 1);
}

// A machine whose passes take no time at all: only the sleeps move the clock.
TEST(SdlPace, AThousandPassesLastOneTimerTick) {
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

TEST(SdlPace, SlowPassesCatchUpButALongStallIsForgiven) {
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
TEST(SdlPace, PassesWithoutTheClockKeepThePaceAndTheLead) {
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
TEST(SdlPace, IdlePassesGoByFromWhereThePaceStands) {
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
