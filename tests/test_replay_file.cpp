// The replay file's bytes: every field back as it went in, the passes'
// gaps, and the fields where docs/replay-format.md says they are.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include <zlib.h>

#include "replay/replay_file.h"

namespace {

struct Arrays {
  std::vector<InputEvent> Events = std::vector<InputEvent>(ReplayMostEvents);
  std::vector<ReplayCheckpoint> Checkpoints = std::vector<ReplayCheckpoint>(ReplayMostCheckpoints);
  Replay R{};
  Arrays() {
    R.Events = Events.data();
    R.Checkpoints = Checkpoints.data();
  }
};

InputEvent Key(uint32_t pass, uint8_t code) {
  InputEvent e;
  e.Pass = pass;
  e.Kind = InputKey;
  e.Code = code;
  return e;
}

InputEvent Clock(uint32_t pass, uint8_t h, uint8_t m, uint8_t s, uint8_t hh) {
  InputEvent e;
  e.Pass = pass;
  e.Kind = InputClock;
  e.Clock = ClockReading{h, m, s, hh};
  return e;
}

InputEvent Held(uint32_t pass, uint32_t ms) {
  InputEvent e;
  e.Pass = pass;
  e.Kind = InputHeld;
  e.HeldMs = ms;
  return e;
}

Arrays Sample() {
  Arrays a;
  Replay& r = a.R;
  r.Format = ReplayFormat;
  r.Start.Seed = 0xdeadbeef;
  r.Start.Clock = {23, 59, 58, 99};
  r.Start.BlockStyle = 21;
  r.Start.BackgroundStyle = 30;
  r.Start.Level = 14;
  r.Start.Score = -5;
  r.Start.PieceCounts[6] = -32768;
  r.Start.SpecialRow = 100;
  r.Start.Playfield[12][20] = 1;
  r.Start.NumberText[255] = 9;
  r.Start.Palette[255][2] = 63;
  const InputEvent events[] = {Clock(0, 23, 59, 58, 99), Key(0, 0), Key(0, 75), Key(65535, 13),
                               Key(65535 + 65536, 32),  // a gap of more than 16 bits
                               Clock(200000, 0, 0, 0, 0), Held(200001, 3600000), Key(4000000000u, '5')};
  for (const InputEvent& e : events) r.Events[r.EventCount++] = e;
  r.EndPass = 4000000001u;
  for (uint32_t t : {18u, 36u, 36u, 1000000u}) {
    ReplayCheckpoint c{};
    c.Tick = t;
    c.Score = int32_t(t) * 7 - 1000000;
    c.Lines = int16_t(t);
    c.Level = -1;
    c.Special = -1;
    c.Countdown = 30;
    c.LevelMinutes = -1;
    c.WellHash = t * 2654435761u;
    c.PictureHash = ~t;
    r.Checkpoints[r.CheckpointCount++] = c;
  }
  r.Footer.Finished = true;
  r.Footer.Score = 123456;
  r.Footer.Lines = 99;
  r.Footer.Level = 9;
  r.Footer.Minutes = 61;
  r.Footer.Seconds = 5;
  std::strcpy(r.Footer.Name, "ABCDEFG");
  std::strcpy(r.Footer.Date, "2026-12-26 09:00:00");
  std::strcpy(r.Footer.Build, "blockwell 1.0.0 (Linux x86_64)");
  return a;
}

std::vector<uint8_t> Encode(const Replay& r) {
  std::vector<uint8_t> out(ReplayMostFileBytes);
  out.resize(EncodeReplay(r, out.data(), out.size()));
  return out;
}

// The sample as format 1 (no checksum to mend after an edit), with a line
// more at the end of its footer.
std::vector<uint8_t> WithFooterLine(const std::string& line) {
  Arrays a = Sample();
  a.R.Format = 1;
  std::vector<uint8_t> b = Encode(a.R);
  const uint32_t footer = uint32_t(b[24] | b[25] << 8);
  const std::string extra = line + "\n";
  b.insert(b.end(), extra.begin(), extra.end());
  const uint32_t grown = footer + uint32_t(extra.size());
  b[24] = uint8_t(grown);
  b[25] = uint8_t(grown >> 8);
  return b;
}

}  // namespace

// A file of the largest size a build reads, packed with its smallest
// events (keys) or with checkpoints, fits the arrays every reader gives.
TEST(ReplayFileTest, TheFullestReplayFitsTheReadersRoom) {
  const size_t room = ReplayMostFileBytes - ReplayFileBytes(0, 0, 0, 0);
  for (bool keys : {true, false}) {
    Arrays a;
    Replay& r = a.R;
    r.Format = ReplayFormat;
    if (keys)
      for (uint32_t i = 0; i < room / 4; ++i) r.Events[r.EventCount++] = Key(i, 'K');
    else
      for (uint32_t i = 0; i < room / 34; ++i) {
        ReplayCheckpoint c{};
        c.Tick = i * 18;
        r.Checkpoints[r.CheckpointCount++] = c;
      }
    r.EndPass = r.EventCount;
    std::memset(r.Footer.Name, 'W', sizeof r.Footer.Name - 1);
    std::memset(r.Footer.Date, '9', sizeof r.Footer.Date - 1);
    std::memset(r.Footer.Build, 'b', sizeof r.Footer.Build - 1);
    const std::vector<uint8_t> bytes = Encode(r);
    ASSERT_FALSE(bytes.empty());
    EXPECT_LE(bytes.size(), ReplayMostFileBytes);
    Arrays out;
    char why[96];
    ASSERT_EQ(DecodeReplay(bytes.data(), bytes.size(), out.R, why, sizeof why), ReplayRead::Ok) << why;
    EXPECT_EQ(out.R.EventCount, r.EventCount);
    EXPECT_EQ(out.R.CheckpointCount, r.CheckpointCount);
  }
}

// Format 2's checksum covers every byte but its own: any byte changed is
// damage, named before anything else is read; a format-1 file has none.
TEST(ReplayFileTest, AChangedByteOfAFormat2FileIsDamage) {
  const Arrays in = Sample();
  const std::vector<uint8_t> good = Encode(in.R);
  ASSERT_FALSE(good.empty());
  const size_t start = 32, events = start + 1385, footer = good.size() - 20;
  for (size_t at : {size_t(10), size_t(12), size_t(20), size_t(28), start, start + 700, events + 3, footer,
                    good.size() - 1}) {
    std::vector<uint8_t> b = good;
    b[at] ^= 0x10;
    Arrays out;
    char why[96];
    EXPECT_EQ(DecodeReplay(b.data(), b.size(), out.R, why, sizeof why), ReplayRead::BadChecksum) << at;
    EXPECT_STREQ(why, "damaged (its checksum does not match)") << at;
  }
  Arrays one = Sample();
  one.R.Format = 1;
  std::vector<uint8_t> b = Encode(one.R);
  b[28 + 700] ^= 0x10;
  Arrays out;
  char why[96];
  EXPECT_EQ(DecodeReplay(b.data(), b.size(), out.R, why, sizeof why), ReplayRead::Ok) << why;
  EXPECT_EQ(out.R.Format, 1);
}

// A footer's number past what its field holds is refused, never wrapped.
TEST(ReplayFileTest, AFootersNumberOutOfRangeIsRefused) {
  const struct {
    const char* Line;
    const char* Why;
  } cases[] = {{"score: 4294967296", "a footer's score out of range"},
               {"score: 2147483648", "a footer's score out of range"},
               {"score: 12x", "a footer's score out of range"},
               {"score: ", "a footer's score out of range"},
               {"lines: 40000", "a footer's lines out of range"},
               {"level: -32769", "a footer's level out of range"},
               {"time: 4:60", "a footer's time out of range"},
               {"time: 4", "a footer's time out of range"},
               {"time: 4:5", "a footer's time out of range"}};
  for (const auto& c : cases) {
    const std::vector<uint8_t> b = WithFooterLine(c.Line);
    Arrays out;
    char why[96];
    EXPECT_EQ(DecodeReplay(b.data(), b.size(), out.R, why, sizeof why), ReplayRead::Damaged) << c.Line;
    EXPECT_STREQ(why, c.Why) << c.Line;
  }
}

TEST(ReplayFileTest, EveryFieldComesBackAsItWentIn) {
  const Arrays in = Sample();
  const std::vector<uint8_t> bytes = Encode(in.R);
  ASSERT_FALSE(bytes.empty());
  Arrays out;
  char why[96];
  ASSERT_EQ(DecodeReplay(bytes.data(), bytes.size(), out.R, why, sizeof why), ReplayRead::Ok) << why;
  EXPECT_TRUE(out.R.Start == in.R.Start);
  EXPECT_EQ(out.R.EndPass, in.R.EndPass);
  ASSERT_EQ(out.R.EventCount, in.R.EventCount);
  for (uint32_t i = 0; i < in.R.EventCount; ++i) EXPECT_TRUE(out.R.Events[i] == in.R.Events[i]) << i;
  ASSERT_EQ(out.R.CheckpointCount, in.R.CheckpointCount);
  for (uint32_t i = 0; i < in.R.CheckpointCount; ++i) EXPECT_TRUE(out.R.Checkpoints[i] == in.R.Checkpoints[i]) << i;
  EXPECT_TRUE(out.R.Footer.Finished);
  EXPECT_EQ(out.R.Footer.Score, 123456);
  EXPECT_EQ(out.R.Footer.Minutes, 61);
  EXPECT_EQ(out.R.Footer.Seconds, 5);
  EXPECT_STREQ(out.R.Footer.Name, "ABCDEFG");
  EXPECT_STREQ(out.R.Footer.Date, "2026-12-26 09:00:00");
  EXPECT_STREQ(out.R.Footer.Build, "blockwell 1.0.0 (Linux x86_64)");
}

// The header and the events where the format's page puts them: a reader of
// another program's relies on it.
TEST(ReplayFileTest, TheBytesAreWhereTheFormatSaysTheyAre) {
  const Arrays in = Sample();
  const std::vector<uint8_t> b = Encode(in.R);
  auto u16 = [&](size_t at) { return unsigned(b[at] | b[at + 1] << 8); };
  auto u32 = [&](size_t at) { return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24; };
  EXPECT_EQ(std::memcmp(b.data(), "BWREPLAY", 8), 0);
  EXPECT_EQ(u16(8), 2u);                   // the format
  const size_t start = u16(10);            // the start's size
  EXPECT_EQ(start, 1385u);
  EXPECT_EQ(u32(12), 11u);                 // events written: 8, and a gap before each of the three long ones
  EXPECT_EQ(u32(16), 4u);                  // checkpoints
  EXPECT_EQ(u32(20), 4000000001u);         // the end pass
  // The checksum: zlib's CRC-32 of every byte but its own four.
  std::vector<uint8_t> rest(b.begin(), b.begin() + 28);
  rest.insert(rest.end(), b.begin() + 32, b.end());
  EXPECT_EQ(u32(28), uint32_t(crc32(0, rest.data(), uInt(rest.size()))));
  EXPECT_EQ(u32(32), 0xdeadbeefu);         // the start begins with the seed
  size_t at = 32 + start;
  // A clock reading: kind, 16-bit passes since the event before, h, m, s, hundredths.
  const uint8_t clock[] = {2, 0, 0, 23, 59, 58, 99};
  EXPECT_EQ(std::memcmp(&b[at], clock, sizeof clock), 0);
  at += sizeof clock;
  // A key: kind, the passes, the code.
  const uint8_t keys[] = {1, 0, 0, 0, 1, 0, 0, 75, 1, 0xff, 0xff, 13};
  EXPECT_EQ(std::memcmp(&b[at], keys, sizeof keys), 0);
  at += sizeof keys;
  // A gap (kind 0 and 32 bits of passes), then the key 0 passes after it.
  const uint8_t gap[] = {0, 0, 0, 1, 0, 1, 0, 0, 32};
  EXPECT_EQ(std::memcmp(&b[at], gap, sizeof gap), 0);
  // The footer is the file's end, in plain text.
  const std::string text(b.end() - long(u32(24)), b.end());
  EXPECT_EQ(text.substr(0, 31), "blockwell replay\nfinished: yes\n");
  EXPECT_NE(text.find("\ntime: 61:05\n"), std::string::npos);
}

// An unknown line in the footer is a later build's: it is skipped. A
// footer's finished line is what makes it one.
TEST(ReplayFileTest, TheFooterTakesLinesItDoesNotKnow) {
  const std::vector<uint8_t> b = WithFooterLine("mood: calm");
  Arrays out;
  char why[96];
  EXPECT_EQ(DecodeReplay(b.data(), b.size(), out.R, why, sizeof why), ReplayRead::Ok) << why;
  EXPECT_EQ(out.R.Footer.Score, 123456);
}

// The fuzz target's seeds and the cases it ever found: each is read (or
// refused with a reason) without a read past its bytes, and what reads back
// whole writes back to what reads back the same.
TEST(ReplayFileTest, TheFuzzersCasesAreReadOrRefused) {
  namespace fs = std::filesystem;
  int cases = 0;
  for (const char* folder : {"/fuzz/corpus/replay", "/fuzz/regressions/replay"}) {
    for (const auto& entry : fs::directory_iterator(std::string(BLOCKWELL_SOURCE_DIR) + folder)) {
      if (entry.path().filename() == ".keep") continue;
      std::ifstream in(entry.path(), std::ios::binary);
      const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      Arrays a;
      char why[128] = "";
      const ReplayRead read = DecodeReplay(bytes.data(), bytes.size(), a.R, why, sizeof why);
      ++cases;
      if (read != ReplayRead::Ok) {
        EXPECT_STRNE(why, "") << entry.path();
        continue;
      }
      const std::vector<uint8_t> written = Encode(a.R);
      Arrays b;
      ASSERT_EQ(DecodeReplay(written.data(), written.size(), b.R, why, sizeof why), ReplayRead::Ok) << entry.path();
      EXPECT_EQ(Encode(b.R), written) << entry.path();
    }
  }
  EXPECT_GE(cases, 4);
}
