// The identity of a sent game: the same start and events whatever the
// footer, another game another identity; files the reader refuses have none.
#include "replay_identity.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "replay/replay_file.h"

namespace {

// A file that can't be opened gives an empty string and no error, which is why the first test
// asserts that its fixture has bytes.
std::string Fixture(const char* name) {
  std::ifstream in(std::string(BLOCKWELL_SOURCE_DIR) + "/tests/fixtures/replays/" + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

// One recording is decoded, changed outside its start and events, and encoded again; the identity
// must survive each rewrite. Other recordings must then give other identities.
TEST(ReplayIdentityTest, TheSameGameWhateverItsFooter) {
  const std::string drops = Fixture("drops.bwreplay");
  ASSERT_FALSE(drops.empty());
  const SentReplay a = ReadSentReplay(drops);
  ASSERT_TRUE(a.Readable) << a.Why;
  EXPECT_EQ(a.Identity.size(), 64u);
  // Reading the same bytes twice must agree, so nothing that varies from one call to the next may
  // enter the identity.
  EXPECT_EQ(ReadSentReplay(drops).Identity, a.Identity);
  // Another footer, and no checkpoints: the same game.
  std::vector<InputEvent> events(ReplayMostEvents);
  std::vector<ReplayCheckpoint> checkpoints(ReplayMostCheckpoints);
  auto r = std::make_unique<Replay>();
  // The replay only points at these two buffers, so the vectors must outlive every decode and
  // encode made through it.
  r->Events = events.data();
  r->Checkpoints = checkpoints.data();
  char why[128];
  ASSERT_EQ(DecodeReplay(reinterpret_cast<const uint8_t*>(drops.data()), drops.size(), *r, why, sizeof why),
            ReplayRead::Ok);
  std::snprintf(r->Footer.Name, sizeof r->Footer.Name, "ZOE");
  r->Footer.Score = 99999;
  r->CheckpointCount = 1;
  std::string renamed(ReplayMostFileBytes, '\0');
  // The string is made as large as a file may be, then cut to the number of bytes the encoder
  // reports; left uncut, it would carry trailing zeros into the reader.
  renamed.resize(EncodeReplay(*r, reinterpret_cast<uint8_t*>(renamed.data()), renamed.size()));
  const SentReplay b = ReadSentReplay(renamed);
  ASSERT_TRUE(b.Readable) << b.Why;
  EXPECT_EQ(b.Identity, a.Identity);
  // The fixture is format 1; the same game written as format 2 (with its
  // checksum) is still the same game.
  r->Format = 2;
  std::string newer(ReplayMostFileBytes, '\0');
  newer.resize(EncodeReplay(*r, reinterpret_cast<uint8_t*>(newer.data()), newer.size()));
  // Byte 8 is the low byte of the format number. Checking it shows that the encoder really wrote
  // format 2, without which the comparison below would prove nothing new.
  ASSERT_EQ(newer[8], 2);
  const SentReplay c = ReadSentReplay(newer);
  ASSERT_TRUE(c.Readable) << c.Why;
  EXPECT_EQ(c.Identity, a.Identity);
  for (const char* other : {"level-time.bwreplay", "long.bwreplay", "ten-minutes.bwreplay"})
    EXPECT_NE(ReadSentReplay(Fixture(other)).Identity, a.Identity) << other;
}

// The bad files run from no bytes at all, through eight that stop where the format number would
// begin, to a real recording cut in half and a long run of one letter. Each must come back with a
// reason and an empty identity.
TEST(ReplayIdentityTest, FilesTheReaderRefusesHaveNone) {
  const std::string drops = Fixture("drops.bwreplay");
  for (const std::string& bad : {std::string(), std::string("BWREPLAY"), std::string("not a replay"),
                                 drops.substr(0, drops.size() / 2), std::string(600000, 'x')}) {
    const SentReplay s = ReadSentReplay(bad);
    EXPECT_FALSE(s.Readable);
    EXPECT_FALSE(s.Why.empty());
    EXPECT_TRUE(s.Identity.empty());
  }
}

// Lengths 0 to 3 go through both kinds of padding and none. The bytes with a leading zero need
// their length given, as a string built from the bare literal would end at that zero.
TEST(ReplayIdentityTest, Base64GoesThereAndBack) {
  for (const std::string& bytes : {std::string(), std::string("a"), std::string("ab"), std::string("abc"),
                                   std::string("\0\xff\x10", 3), Fixture("long.bwreplay")}) {
    std::string back;
    ASSERT_TRUE(FromBase64(ToBase64(bytes), back));
    EXPECT_EQ(back, bytes);
  }
  std::string out;
  // Three characters are not a whole group of four, and "!" is outside the Base64 alphabet; both
  // must be refused, not skipped over.
  EXPECT_FALSE(FromBase64("abc", out));
  EXPECT_FALSE(FromBase64("ab!d", out));
}
