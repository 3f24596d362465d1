// The keyboard's own repeat: half a second, then twenty a second, only the
// last key held, and only a key that gave a code.
#include <gtest/gtest.h>

#include "platform/typematic.h"

namespace {

// The platform's own numbers for keys: any will do, each its own.
constexpr int DownKey = 81, AKey = 4, BKey = 5, F11Key = 68;

class TypematicTest : public ::testing::Test {
 protected:
  void SetUp() override { TypematicStop(); }
  int Due(int64_t at) {
    uint8_t ascii = 0, scan = 0;
    int n = TypematicRepeatsDue(at, ascii, scan);
    Ascii = ascii;
    Scan = scan;
    return n;
  }
  uint8_t Ascii = 0, Scan = 0;
};

TEST_F(TypematicTest, RepeatsAfterHalfASecondAtTwentyASecond) {
  TypematicPress(DownKey, 1000000);
  TypematicSetCode(0, 80);
  EXPECT_EQ(Due(1000000 + 499999), 0);
  EXPECT_EQ(Due(1000000 + 500000), 1);
  EXPECT_EQ(Ascii, 0);
  EXPECT_EQ(Scan, 80);
  EXPECT_EQ(Due(1000000 + 549999), 0);
  EXPECT_EQ(Due(1000000 + 550000), 1);
  // Polled late: every repeat that fell due in between is given.
  EXPECT_EQ(Due(1000000 + 700000), 3);
  EXPECT_EQ(TypematicNextAt(), 1000000 + 750000);
}

TEST_F(TypematicTest, OnlyTheLastKeyHeldRepeatsItsFirstCode) {
  TypematicPress(AKey, 0);
  TypematicSetCode('a', 0);
  TypematicPress(BKey, 100000);
  TypematicSetCode('b', 0);
  TypematicSetCode('x', 0);  // a second code of the same press is not the one repeated
  EXPECT_EQ(Due(599999), 0);
  EXPECT_EQ(Due(600000), 1);
  EXPECT_EQ(Ascii, 'b');
  // Letting go of the earlier key changes nothing; letting go of this one stops it.
  TypematicRelease(AKey);
  EXPECT_EQ(Due(650000), 1);
  TypematicRelease(BKey);
  EXPECT_EQ(Due(2000000), 0);
  EXPECT_EQ(TypematicNextAt(), INT64_MAX);
}

TEST_F(TypematicTest, AKeyWithoutACodeRepeatsNothing) {
  TypematicPress(F11Key, 0);
  EXPECT_EQ(Due(5000000), 0);
  // A code that comes with no key held (text typed some other way) starts nothing.
  TypematicStop();
  TypematicSetCode('q', 0);
  EXPECT_EQ(Due(9000000), 0);
}

}  // namespace
