// The headless platform: virtual time, scripted keys, the BIOS key stream,
// random numbers and the end of the program.

#include "platform/headless/headless.h"
#include "platform/machine.h"
#include "platform/platform.h"
#include "support.h"

class HeadlessTest : public GameTest {};

TEST_F(HeadlessTest, KeysArriveAtTheirTimeAndExtendedKeysComeAsZeroThenScanCode) {
  HeadlessQueueKey(5000, 'a', 30);
  HeadlessQueueKey(9000, 0, 72);
  EXPECT_FALSE(KeyWaiting());
  WaitMilliseconds(4);
  EXPECT_FALSE(KeyWaiting());
  WaitMilliseconds(1);
  ASSERT_TRUE(KeyWaiting());
  EXPECT_EQ(GetKey(), 'a');
  // A blocking read jumps the clock to the next key.
  EXPECT_EQ(GetKey(), 0);
  EXPECT_EQ(HeadlessNow(), 9000);
  EXPECT_TRUE(KeyWaiting());
  EXPECT_EQ(GetKey(), 72);
  EXPECT_FALSE(KeyWaiting());
  EXPECT_THROW(GetKey(), ScriptEnded);
}

TEST_F(HeadlessTest, TheKeyBufferHoldsFifteenKeysAndDropsTheRest) {
  for (int i = 0; i < 20; ++i) HeadlessQueueKey(0, uint8_t('A' + i), 0);
  int taken = 0;
  while (KeyWaiting()) {
    EXPECT_EQ(GetKey(), 'A' + taken);
    ++taken;
  }
  EXPECT_EQ(taken, KeyBufferSize);
}

TEST_F(HeadlessTest, GamePassesAndWaitsAdvanceTheVirtualClock) {
  HeadlessSetStartTime(23, 59, 59);
  for (int i = 0; i < 1000; ++i) PaceGamePass();
  EXPECT_EQ(HeadlessNow(), 55000);
  WaitMilliseconds(945);
  ClockReading c = ReadClock();
  EXPECT_EQ(c.Hours, 0);
  EXPECT_EQ(c.Minutes, 0);
  EXPECT_EQ(c.Seconds, 0);
  HeadlessSetLimit(2);
  EXPECT_THROW(WaitMilliseconds(2000), ScriptEnded);
}

TEST_F(HeadlessTest, RandomNumbersAreRepeatableAndInRange) {
  auto sequence = [](uint32_t seed) {
    HeadlessReset();
    HeadlessSetSeed(seed);
    SeedRandomFromClock();
    std::vector<int> v;
    for (int i = 0; i < 200; ++i) v.push_back(RandomBelow(29));
    return v;
  };
  std::vector<int> a = sequence(7), b = sequence(7), c = sequence(8);
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
  for (int v : a) {
    EXPECT_GE(v, 0);
    EXPECT_LT(v, 29);
  }
  EXPECT_EQ(RandomBelow(0), 0);
}

TEST_F(HeadlessTest, EndProgramUnwindsWithItsCode) {
  try {
    EndProgram(7);
    FAIL();
  } catch (const ProgramEnded& e) {
    EXPECT_EQ(e.Code, 7);
  }
}
