// A watched replay sought back and forth (the watcher's Home, End, PgUp,
// PgDn, "," and ".", and --at) stands exactly where a straight play to
// that tick stands: the same picture as the headless snap there, the same
// figures and well; a seek past the end or before the start is held to
// them; and a replay watched with seeks gets the verdict of a straight play.
#include <cstdio>
#include <string>
#include <vector>

#include "musickit/musickit.h"
#include "platform/platform.h"
#include "replay/playback.h"
#include "replay/replay_state.h"
#include "support.h"

namespace {

std::string TenMinutes() { return SourceDir() + "/tests/fixtures/replays/ten-minutes.bwreplay"; }

// Where the watcher stands once its keys are all taken.
struct Watched {
  int Code = -1;
  std::string Out;
  bool Looked = false;
  ReplayCheckpoint Live{};
  std::vector<uint8_t> Picture;  // the PNG of a snap there
};

// The first key comes 10 virtual seconds in, then one every 10 s; a seek
// takes no virtual time, and a paused watcher waits for the next key.
constexpr int64_t KeyGapMicros = 10'000'000;
// Past the whole fixture played at its own pace: a straight play to any of
// its ticks has paused there by then.
constexpr int64_t LookAtMicros = 2'000'000'000;

// Watches file in this process on the headless machine, opened at atTick
// (-1: at its start) or paused at pauseAtTick (0: not), the watcher's keys
// given, then looks at the game and its picture and leaves with Esc, unless
// lookAndLeave is off (the replay then plays to its end).
Watched Watch(const std::string& file, long atTick, long pauseAtTick, const std::vector<std::string>& keys,
              const TempDir& dir, bool lookAndLeave = true) {
  HeadlessReset();
  HeadlessSetTextAnswer("1");
  Watched w;
  int64_t at = KeyGapMicros;
  for (const std::string& name : keys) {
    uint8_t ascii = 0, scan = 0;
    EXPECT_TRUE(HeadlessKeyByName(name, ascii, scan)) << name;
    HeadlessQueueKey(at, ascii, scan);
    at += KeyGapMicros;
  }
  const std::string snap = dir.File("watched.png");
  std::remove(snap.c_str());
  if (lookAndLeave) {
    HeadlessQueueSnap(LookAtMicros, snap);
    HeadlessQueueProbe(LookAtMicros, [&w] {
      w.Looked = true;
      TakeCheckpoint(0, w.Live);
    });
    HeadlessQueueKey(LookAtMicros + 1, KeyEsc, 1);
  }
  const char* files[] = {file.c_str()};
  testing::internal::CaptureStdout();
  try {
    w.Code = WatchReplays(files, 1, pauseAtTick, atTick);
  } catch (const ProgramEnded& end) {
    w.Code = end.Code;
  } catch (const ScriptEnded& end) {
    ADD_FAILURE() << "the watcher's script ran out: " << end.Reason;
  }
  // The verdicts, after what the text screen showed before the window.
  const std::string out = testing::internal::GetCapturedStdout();
  const size_t verdicts = out.find(file + ":");
  w.Out = verdicts == std::string::npos ? "" : out.substr(verdicts);
  MusicKitStop();
  if (lookAndLeave) w.Picture = ReadFileBytes(snap);
  return w;
}

// The headless runner's picture of the file at that tick.
std::vector<uint8_t> SnapAt(const std::string& file, long tick, const TempDir& dir) {
  const std::string png = dir.File("snap.png");
  const CommandResult r = RunCommand(ProgramCommand(ScriptRunner()) + " --verify --snap-at " + std::to_string(tick) +
                                     " '" + png + "' '" + file + "'");
  EXPECT_EQ(r.Code, 0) << r.Output;
  std::vector<uint8_t> bytes = ReadFileBytes(png);
  std::remove(png.c_str());
  return bytes;
}

void ExpectSameGame(const ReplayCheckpoint& got, const ReplayCheckpoint& want, const std::string& what) {
  CheckpointDifference found[10];
  const int count = ListDifferences(got, want, found, 10);
  for (int i = 0; i < count; ++i)
    ADD_FAILURE() << what << ": " << found[i].Field << " " << found[i].Played << ", straight " << found[i].Recorded;
}

// The fixture's last tick: a finished game's comes before its curtain.
constexpr long LastTick = 11638;

class ReplaySeekTest : public ::testing::Test {
 protected:
  TempDir Dir;
};

TEST_F(ReplaySeekTest, ASeekStandsWhereAStraightPlayToItsTickStands) {
  struct Case {
    const char* What;
    long At;
    std::vector<std::string> Keys;
    long Tick;  // where it lands
  };
  const std::vector<Case> cases = {
      {"--at 5:00, the first tick at or after it", 5455, {}, 5455},
      {"back over a level-up into an item, ten seconds at a time", 5400, {"PgUp", "PgUp", "PgUp"}, 4854},
      {"on over a level-up into an item", 8500, {"PgDn", "PgDn", "PgDn", "PgDn"}, 9228},
      {"on from the start into an item", 0, {"PgDn", "PgDn", "PgDn", "PgDn"}, 728},
      {"a tick back, twice, then one on", 9000, {",", ",", "."}, 8999},
      {"one on, then back: where it began", 2000, {".", ".", ",", ","}, 2000},
      {"the end, then back ten seconds", -1, {"End", "PgUp"}, LastTick - 182},
      {"the start, then three ticks on", 7000, {"Home", ".", ".", "."}, 3},
      {"on from the end is the end", 11600, {"PgDn", "PgDn"}, LastTick},
      {"back from the start is the start", 100, {"PgUp", ",", ","}, 0},
      {"--at past the end is the end", 9999999, {}, LastTick},
  };
  for (const Case& c : cases) {
    const Watched sought = Watch(TenMinutes(), c.At, 0, c.Keys, Dir);
    ASSERT_TRUE(sought.Looked) << c.What << " (exit " << sought.Code << ", " << sought.Out << ")";
    EXPECT_EQ(sought.Code, 0) << c.What;
    EXPECT_EQ(sought.Out, "") << c.What << ": left before its end, no verdict";
    ASSERT_FALSE(sought.Picture.empty()) << c.What;
    if (c.Tick > 0) {
      // Straight there at its own pace (--pause-at), and the runner's snap.
      const Watched straight = Watch(TenMinutes(), -1, c.Tick, {}, Dir);
      ASSERT_TRUE(straight.Looked) << c.What;
      ExpectSameGame(sought.Live, straight.Live, c.What);
      EXPECT_TRUE(sought.Picture == SnapAt(TenMinutes(), c.Tick, Dir)) << c.What << ": not the snap of tick " << c.Tick;
    } else {
      // The start: the game's first picture and figures, as opened there.
      const Watched start = Watch(TenMinutes(), 0, 0, {}, Dir);
      ExpectSameGame(sought.Live, start.Live, c.What);
      EXPECT_TRUE(sought.Picture == start.Picture) << c.What;
      EXPECT_EQ(sought.Live.Score, 0) << c.What;
    }
  }
}

TEST_F(ReplaySeekTest, TheSoughtTicksCrossLevelUpsAndSpecialItems) {
  // What the table above goes over, from the fixture's own checkpoints
  // (one a second): a seek that lands on the same level and item as it
  // left would not show a level-up or an item undone and done again.
  LoadedReplay r(TenMinutes());
  auto near = [&r](long tick) {
    const ReplayCheckpoint* found = &r.R.Checkpoints[0];
    for (uint32_t i = 0; i < r.R.CheckpointCount && long(r.R.Checkpoints[i].Tick) <= tick; ++i)
      found = &r.R.Checkpoints[i];
    return *found;
  };
  EXPECT_EQ(long(r.R.EndPass / 1000), LastTick);
  struct Case {
    long From, To;
  };
  for (const Case c : {Case{5400, 4854}, Case{8500, 9228}}) {
    EXPECT_NE(near(c.From).Level, near(c.To).Level) << c.From << " to " << c.To;
    EXPECT_NE(near(c.From).Special, near(c.To).Special) << c.From << " to " << c.To;
  }
  EXPECT_EQ(near(0).Special, -1);
  EXPECT_NE(near(728).Special, -1);
}

TEST_F(ReplaySeekTest, AReplayWatchedWithSeeksHasTheVerdictOfAStraightPlay) {
  const CommandResult verify = RunCommand(ProgramCommand(ScriptRunner()) + " --verify '" + TenMinutes() + "'");
  ASSERT_EQ(verify.Code, 0) << verify.Output;
  struct Case {
    const char* What;
    long At;
    std::vector<std::string> Keys;
  };
  const std::vector<Case> cases = {
      {"opened at 5:00 and played on", 5455, {"Space"}},
      {"to the end, back to the start, and on", -1, {"End", "Home", "Space", "PgDn", "Space", "PgUp", "Space"}},
      {"back from late in the game, and on", 11000, {"PgUp", ",", "Space"}},
  };
  for (const Case& c : cases) {
    const Watched w = Watch(TenMinutes(), c.At, 0, c.Keys, Dir, false);
    EXPECT_EQ(w.Code, 0) << c.What;
    EXPECT_EQ(w.Out, verify.Output) << c.What;
  }
}

}  // namespace
