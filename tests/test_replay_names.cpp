// The names the game gives its replays, read back: only these are ever
// pruned, in the order of their numbers, and those of earlier builds (no
// number) by their date.
#include <gtest/gtest.h>

#include <cstring>

#include "replay/replay_names.h"

namespace {

// Each row pairs a name with what reading it must give. Rows sit at both sides of a limit:
// n999999999 is read while the ten digits of n1234567890 are refused, and an ending of -2 or -99
// is taken while -1 and -100 are not.
TEST(ReplayNamesTest, OnlyTheGamesOwnNamesAreRead) {
  const struct {
    const char* Name;
    bool Own;
    // Only the n part counts as a number: -n17-2 gives 17, while a bare -2 leaves the name
    // unnumbered.
    bool Numbered;
    uint32_t Sequence;
  } cases[] = {
      {"20270104-164600-1150-n17.bwreplay", true, true, 17},
      {"20270104-164600-1150-n17-2.bwreplay", true, true, 17},
      {"20270104-164600-0-n999999999-99.bwreplay", true, true, 999999999},
      {"20270104-164600-1150.bwreplay", true, false, 0},
      {"20270104-164600-1150-2.bwreplay", true, false, 0},
      {"20270104-164600--5.bwreplay", true, false, 0},
      {"0000-my-own.bwreplay", false, false, 0},
      {"random.bwreplay", false, false, 0},
      {"20270104-164600-1150", false, false, 0},
      {"20270104-164600-1150.bwreplay.new-AbC123", false, false, 0},
      {"20270104-164600-1150.bwreplay.bak", false, false, 0},
      {"20270104-164600-1150-n.bwreplay", false, false, 0},
      {"20270104-164600-1150-n1234567890.bwreplay", false, false, 0},
      {"20270104-164600-1150-1.bwreplay", false, false, 0},
      {"20270104-164600-1150-100.bwreplay", false, false, 0},
      {"20270104-164600-12345678901.bwreplay", false, false, 0},
      {"2027014-164600-1150.bwreplay", false, false, 0},
      {"20270104_164600-1150.bwreplay", false, false, 0},
      {"20270104-164600-1150-n17 .bwreplay", false, false, 0},
      {"20270104-164600-1150.BWREPLAY", false, false, 0},
      {"", false, false, 0},
  };
  for (const auto& c : cases) {
    ReplayName read;
    EXPECT_EQ(ReadReplayName(c.Name, read), c.Own) << c.Name;
    // Both functions must give the same answer for a name.
    EXPECT_EQ(IsReplayName(c.Name), c.Own) << c.Name;
    // A refused name's fields are not checked, so its last two columns are mere filler.
    if (!c.Own) continue;
    EXPECT_EQ(read.HasSequence, c.Numbered) << c.Name;
    EXPECT_EQ(read.Sequence, c.Sequence) << c.Name;
    // Eight digits, a dash and six digits make 15 characters, as in 20270104-164600.
    EXPECT_EQ(std::strncmp(read.Ended, c.Name, 15), 0) << c.Name;
    // strncmp stops at 15 characters, so the terminator needs its own check.
    EXPECT_EQ(read.Ended[15], 0) << c.Name;
  }
}

}  // namespace
