// The waits every platform with a picture shares, against a machine of the
// test's own (fake_backend.h): their lengths, a key ending an idle wait at
// its pass, the passes counted, the presents at the frames the passes show,
// the hold and the time scale, colour turns slowed.
#include <gtest/gtest.h>

#include <cstring>

#include "fake_backend.h"
#include "platform/changed_rows.h"
#include "platform/machine.h"
#include "platform/pacing.h"
#include "platform/platform.h"
#include "platform/presents.h"
#include "platform/wait_loop.h"

namespace {

class WaitLoopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FakeReset(1000000);
    PaceReset();
    FakeOpenPicture(true);
    SlowColourTurns(0);
    // A first present, so that the frames count from a known moment.
    StartPicture(FakeNow());
  }

  // Something new on the screen, for the next present to show.
  void Draw() { Framebuffer[Drawn++ % ScreenBytes] ^= 1; }

  int Drawn = 0;
};

TEST_F(WaitLoopTest, WaitsAreNeverEarlyAndAtMostAMillisecondLate) {
  for (bool picture : {true, false})
    for (int64_t late : {0, 300, 900})
      for (int ms : {1, 2, 5, 14, 15, 22, 45, 500}) {
        FakeOpenPicture(picture);
        FakeSetLateness(late);
        // Something to show, so a present falls inside the wait as in the game.
        Draw();
        const int64_t start = FakeNow();
        const int sleeps = FakeSleeps();
        WaitMilliseconds(ms);
        const int64_t took = FakeNow() - start;
        // One sleep for the frame, one to the end, and a look for a signal
        // every tenth of a second: no spinning.
        EXPECT_LE(FakeSleeps() - sleeps, 2 + ms / 100) << ms << " ms, late " << late << ", picture " << picture;
        EXPECT_GE(took, ms * 1000) << ms << " ms, late " << late << ", picture " << picture;
        EXPECT_LE(took, ms * 1000 + 1000) << ms << " ms, late " << late << ", picture " << picture;
        // The machine's own work between waits.
        FakeAdvance(37);
      }
}

// A wait of a frame or longer shows the picture at once; a shorter one when
// its frame is due, inside the wait if it falls there.
TEST_F(WaitLoopTest, AWaitShowsThePictureAtItsFrame) {
  Draw();
  WaitMilliseconds(30);  // a frame or longer: at once
  ASSERT_EQ(FakePresents().size(), 2u);
  const int64_t shown = FakePresents()[1].At;
  Draw();
  PresentPicture(FakeNow());
  ASSERT_EQ(FakePresents().size(), 3u);
  const int64_t last = FakeNow();
  EXPECT_EQ(last, shown + 30000);
  Draw();
  WaitMilliseconds(5);  // the next frame is further off than the wait
  EXPECT_EQ(FakePresents().size(), 3u);
  WaitMilliseconds(12);  // it falls inside this one
  ASSERT_EQ(FakePresents().size(), 4u);
  EXPECT_EQ(FakePresents()[3].At, last + FrameMicros);
  EXPECT_EQ(FakeNow(), last + 17000);
  Draw();
  WaitMilliseconds(2);  // the next frame is not due
  EXPECT_EQ(FakePresents().size(), 4u);
  WaitMilliseconds(20);  // a frame or longer: at once, due or not
  ASSERT_EQ(FakePresents().size(), 5u);
  EXPECT_EQ(FakePresents()[4].At, last + 19000);
}

// The passes up to the next tick go by in one wait, counted exactly; a key
// ends it at the pass it comes in, and the pass after takes it.
TEST_F(WaitLoopTest, AKeyEndsTheIdlePassesAtItsPass) {
  struct Case {
    int64_t KeyAfter;  // from where the pace stands, -1 for none
    int Most;
    int Want;
    bool Taken;  // the wait ended at the key
  } cases[] = {
      {-1, 999, 999, false},         {-1, 1, 1, false},
      {0, 999, 0, true},             {54, 999, 0, true},
      {55, 999, 1, true},            {10 * 55 + 3, 999, 10, true},
      {500 * 55, 999, 500, true},    {500 * 55, 300, 300, false},
      {997 * 55 - 1000, 999, 978, true},
      // In the last millisecond the passes run off at once: the key is the
      // next pass's, up to a millisecond later.
      {998 * 55 + 54, 999, 999, false},
  };
  for (const Case& c : cases) {
    FakeReset(5000000);
    PaceReset();
    FakeOpenPicture(true);
    StartPicture(FakeNow());
    const int64_t from = PaceIdleFrom(GameMicrosAt(FakeNow()));
    if (c.KeyAfter >= 0) FakeQueueKey(from + c.KeyAfter, 'a', 30);
    const int passes = PaceIdlePasses(c.Most);
    EXPECT_EQ(passes, c.Want) << "key after " << c.KeyAfter;
    EXPECT_EQ(BiosKeyWaiting(), c.Taken) << "key after " << c.KeyAfter;
    // The wait ended at the key, or with its passes (their last millisecond
    // run off by the passes themselves).
    const int64_t end = c.Taken ? from + c.KeyAfter : from + int64_t(c.Most) * 55;
    EXPECT_LE(FakeNow(), end) << "key after " << c.KeyAfter;
    EXPECT_GE(FakeNow(), end - (c.Taken ? 0 : PaceIdleRunOffMicros)) << "key after " << c.KeyAfter;
  }
}

// As the game loop runs its passes with no key coming: a pass, then the
// idle ones up to the tick. A tick lasts 55 ms, and the wake-ups are few.
TEST_F(WaitLoopTest, TicksOfPassesKeepTheirLength) {
  for (int64_t late : {0, 400}) {
    FakeReset(2000000);
    PaceReset();
    FakeOpenPicture(true);
    StartPicture(FakeNow());
    FakeSetLateness(late);
    const int64_t start = FakeNow();
    for (int tick = 0; tick < 100; ++tick) {
      int pass = 0;
      while (pass < 1000) {
        ++pass;
        KeyWaiting();
        PaceGamePass();
        pass += PaceIdlePasses(999 - pass + 1);
        FakeAdvance(2);  // a pass's own work
      }
    }
    const int64_t took = FakeNow() - start;
    EXPECT_GE(took, 100 * 55000 - 1000) << "late " << late;
    EXPECT_LE(took, 100 * 55000 + 1000) << "late " << late;
    EXPECT_LE(FakeSleeps(), 100 * 3) << "late " << late;
  }
}

// A change made just before the idle passes (a tick's colour turn) is shown
// at its frame inside their wait, not at their end; nothing new, nothing
// shown. While a key waits the picture waits for the pass that acts on it.
TEST_F(WaitLoopTest, IdlePassesShowThePictureAtTheFrameTheyWouldShowIt) {
  const int64_t shown = FakePresents().back().At;
  FakeAdvance(3000);
  Draw();
  EXPECT_EQ(PaceIdlePasses(999), 999);
  ASSERT_EQ(FakePresents().size(), 2u);
  EXPECT_EQ(FakePresents()[1].At, shown + FrameMicros);
  EXPECT_EQ(PaceIdlePasses(999), 999);
  EXPECT_EQ(FakePresents().size(), 2u) << "nothing new to show";

  FakeQueueKey(FakeNow() + 20000, 0, 72);
  Draw();
  EXPECT_LT(PaceIdlePasses(999), 999);
  EXPECT_TRUE(KeyWaiting());
  EXPECT_EQ(FakePresents().size(), 3u) << "the change was shown at its frame, before the key came";
  Draw();
  EXPECT_TRUE(KeyWaiting());
  EXPECT_EQ(FakePresents().size(), 3u) << "a key waits: the pass that takes it shows its effect";
  EXPECT_EQ(GetKey(), 0);
  EXPECT_EQ(GetKey(), 72);
  KeyWaiting();
  EXPECT_EQ(FakePresents().size(), 4u) << "a key taken is shown at the next look";
}

// Every wait for a key shows the picture of that moment, then sleeps until
// the key comes.
TEST_F(WaitLoopTest, AWaitForAKeyShowsThePictureThenSleepsUntilTheKey) {
  Draw();
  FakeQueueKey(FakeNow() + 2500000, 'x', 45);
  const int64_t start = FakeNow();
  EXPECT_EQ(GetKey(), 'x');
  EXPECT_EQ(FakeNow(), start + 2500000);
  ASSERT_EQ(FakePresents().size(), 2u);
  EXPECT_EQ(FakePresents()[1].At, start);
  // Looks for a signal ten times a second, and nothing more.
  EXPECT_LE(FakeSleeps(), 26);
}

// Held, the game's time stands still: a wait reaching into the hold ends
// that much later, and the time held is told for the time of day.
TEST_F(WaitLoopTest, AHoldStopsTheGamesTimeAndItsWaits) {
  const int64_t start = FakeNow();
  const int64_t gameStart = GameMicrosAt(start);
  FakeQueueHold(start + 10000, start + 3010000);
  WaitMilliseconds(50);
  EXPECT_GE(FakeNow(), start + 3050000);
  EXPECT_LE(FakeNow(), start + 3051000);
  EXPECT_EQ(HeldMicros(FakeNow()), 3000000);
  EXPECT_GE(GameMicrosAt(FakeNow()) - gameStart, 50000);
  EXPECT_LE(GameMicrosAt(FakeNow()) - gameStart, 51000);
  // The idle passes likewise.
  FakeQueueHold(FakeNow() + 1000, FakeNow() + 2001000);
  const int64_t before = FakeNow();
  EXPECT_EQ(PaceIdlePasses(999), 999);
  EXPECT_GE(FakeNow() - before, 2000000 + 999 * 55 - 1000 - 55);
  EXPECT_LE(FakeNow() - before, 2000000 + 999 * 55 + 1000);
}

// A replay watched faster: the game's waits and passes take their time at
// the scale, and as fast as it goes none at all.
TEST_F(WaitLoopTest, TheTimeScaleShortensTheGamesTime) {
  for (double scale : {2.0, 4.0, 8.0}) {
    SetTimeScale(scale);
    const int64_t start = FakeNow();
    const int64_t gameStart = GameMicrosAt(start);
    WaitMilliseconds(800);
    EXPECT_GE(GameMicrosAt(FakeNow()) - gameStart, 800000) << scale;
    EXPECT_LE(GameMicrosAt(FakeNow()) - gameStart, 800000 + int64_t(1000 * scale) + 1) << scale;
    EXPECT_GE(FakeNow() - start, int64_t(800000 / scale)) << scale;
    EXPECT_LE(FakeNow() - start, int64_t(800000 / scale) + 1001) << scale;
  }
  SetTimeScale(0);
  const int64_t start = FakeNow();
  const int64_t gameStart = GameMicrosAt(start);
  WaitMilliseconds(800);
  EXPECT_EQ(PaceIdlePasses(999), 999);
  EXPECT_EQ(FakeNow(), start);
  EXPECT_GE(GameMicrosAt(FakeNow()) - gameStart, 800000 + 999 * 55 - 1000);
  SetTimeScale(1);
  EXPECT_EQ(GameMicrosAt(FakeNow()), GameMicrosAt(FakeNow())) << "steady again";
}

}  // namespace

// Colour turns slowed (a page's reduce motion): a turn alone waits for its
// time and is looked at again a frame on, not at every poll; new pixels are
// shown at once in the colours last shown; the turn is on the screen once
// its time has come. Off again, a turn is shown at its present.
TEST_F(WaitLoopTest, SlowedColourTurnsWaitTheirTimeAndNewPixelsDoNot) {
  constexpr int64_t every = 500000;
  SlowColourTurns(every);
  FakeAdvance(every);  // no turn shown lately
  // Index 0 is every pixel of the black screen: a turn of it is all rows.
  SetPaletteColor(0, 63, 0, 0);
  PresentPicture(FakeNow());
  ASSERT_EQ(FakePresents().back().Rows, ScreenHeight);
  const int64_t turned = FakeNow();
  const size_t shown = FakePresents().size();

  FakeAdvance(100000);
  SetPaletteColor(0, 0, 63, 0);
  PresentPicture(FakeNow());
  EXPECT_EQ(FakePresents().size(), shown) << "a turn shown before its time";
  Draw();
  PresentPicture(FakeNow());
  ASSERT_EQ(FakePresents().size(), shown + 1) << "new pixels held back with the turn";
  EXPECT_EQ(FakePresents().back().Rows, 1);
  EXPECT_EQ(ShownPalette[0][0], 63) << "the pixels in the colours last shown";

  const int sleeps = FakeSleeps();
  WaitMilliseconds(450);
  EXPECT_EQ(ShownPalette[0][0], 0);
  EXPECT_EQ(ShownPalette[0][1], 63);
  const int64_t at = FakePresents().back().At;
  EXPECT_GE(at, turned + every);
  EXPECT_LE(at, turned + every + FrameMicros + 1000);
  EXPECT_LE(FakeSleeps() - sleeps, 2 + 450000 / FrameMicros) << "a held turn is looked at every poll";

  SlowColourTurns(0);
  SetPaletteColor(0, 0, 0, 63);
  PresentPicture(FakeNow());
  EXPECT_EQ(ShownPalette[0][2], 63);
  EXPECT_EQ(FakePresents().back().Rows, ScreenHeight);
}
