// What a verified replay proves, tried as a forger would: a game begun
// from a start no game has (made by a build that edits the game at its
// reseed, so its checkpoints agree with it), a start's field out of its
// range, a footer or an end that is not the game's, a clock run slow. Each
// is refused with its field named by the unchanged verifier; beside them
// the same games, and later games of one run, verify.
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>
#include <type_traits>
#include <string>
#include <vector>

#include "display/text.h"
#include "frontend/game_over.h"
#include "game/counters.h"
#include "game/items.h"
#include "game/landing.h"
#include "game/playfield.h"
#include "platform/headless/script.h"
#include "replay/replay_file.h"
#include "shell/program.h"
#include "support.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The title passed, to the menu.
const std::string PastTitle = "wait 1500\nkey Enter\nwait 1000\n";
// START, some pieces dropped with a few moves, the curtain, the name.
std::string Played() {
  std::string s = "key Enter\nwait 3000\n";
  for (int i = 0; i < 6; ++i) s += "key Left\nwait 300\nkey 2\nwait 400\nkey Right\nwait 300\nkey 2\nwait 500\n";
  for (int i = 0; i < 30; ++i) s += "wait 400\nkey 2\n";
  return s + "wait 3000\ntype ANN\nkey Enter\nwait 1000\nkey Enter\nwait 2000\n";
}
// A game from the title on; the window closed after it, which keeps the
// replay of a game that never reached its curtain.
std::string OneGame() { return PastTitle + Played() + "close\n"; }

// A whole run in-process, in a folder of its own, with the headless hooks
// the test sets; the replays it kept, oldest first.
struct GameRun {
  TempDir Dir;
  std::vector<std::string> Replays;
  explicit GameRun(const std::string& games, const std::function<void()>& reseed = nullptr, int clockSlowedBy = 1) {
    Bytes table = BlankHighScoreFile();
    // Every entry scores -1: any game enters the table and is asked a name.
    for (int e = 0; e < 10; ++e)
      for (int k = 8; k <= 11; ++k) table[size_t(e * 17 + k)] = 0xff;
    WriteFileBytes(Dir.File("his.dat"), table);
    WriteFileBytes(Dir.File("endless.mod"), ReadFileBytes(std::string(BLOCKWELL_BINARY_DIR) + "/endless.mod"));
    HeadlessReset();
    std::string error;
    EXPECT_TRUE(LoadScript("replays on\nseed 7\n" + games, error)) << error;
    HeadlessSetReseedHook(reseed);
    HeadlessSlowClock(clockSlowedBy);
    char previous[4096];
    EXPECT_NE(getcwd(previous, sizeof previous), nullptr);
    EXPECT_EQ(chdir(Dir.Path().c_str()), 0);
    try {
      BlockwellMain();
    } catch (const ProgramEnded&) {
    } catch (const ScriptEnded&) {
    }
    EXPECT_EQ(chdir(previous), 0);
    HeadlessReset();
    std::error_code none;
    for (const auto& e : std::filesystem::directory_iterator(Dir.File("replays"), none))
      Replays.push_back(e.path().string());
    std::sort(Replays.begin(), Replays.end());
  }
};

CommandResult Verify(const std::string& path, bool json = false) {
  return RunCommand(ProgramCommand(ScriptRunner()) + " --verify " + (json ? "--json " : "") + "'" + path + "'");
}

// Written as format 2, its checksum made anew: a forger's file.
std::string Forged(const LoadedReplay& e, const std::string& path) {
  e.Write(path);
  return path;
}

std::string Refusal(const std::string& path, const std::string& why) { return path + ": " + why + "\n"; }

}  // namespace

// A build changed to begin its game from a state of its choosing records
// replays whose checkpoints agree with that game: every fixed field of the
// start is still held to what the game's own start path makes of it.
TEST(ReplayProofTest, AGameBegunFromAStartNoGameHasIsRefused) {
  const struct {
    const char* Field;
    std::function<void()> Edit;
    const char* Why;  // after "not a game's start: "
  } cases[] = {
      {"nothing", [] {}, nullptr},
      {"TileStyle", [] { TileStyle = int16_t((BlockStyle + 1) % 22); }, "TileStyle is 12, a game starts at 11"},
      {"SpeedSetting", [] { SpeedSetting = 34; }, "SpeedSetting is 34, a game starts at 30"},
      {"FallDelay", [] { FallDelay = 40; }, "FallDelay is 40, a game starts at 15"},
      {"Score", [] { Score = 123456; }, "Score is 123456, a game starts at 0"},
      {"LinesCleared", [] { LinesCleared = 40; }, "LinesCleared is 40, a game starts at 0"},
      {"PlayMinutes", [] { PlayTime.Minutes = 3; }, "PlayMinutes is 3, a game starts at 0"},
      {"PlaySeconds", [] { PlayTime.Seconds = 30; }, "PlaySeconds is 30, a game starts at 0"},
      {"LevelMinutes", [] { LevelTime.Minutes = 9; }, "LevelMinutes is 9, a game starts at 5"},
      {"LevelSeconds", [] { LevelTime.Seconds = 59; }, "LevelSeconds is 59, a game starts at 0"},
      {"PieceCounts", [] { PieceCounts[3] = 5; }, "PieceCounts kind 3 is 5, a game starts with 0"},
      {"ShownSpecial", [] { ShownSpecial = 2; }, "ShownSpecial is 2, a game starts at 0"},
      {"LoseShown", [] { LoseShown = 1; }, "LoseShown is 1, a game starts at 0"},
      {"GameOver", [] { GameOver = 1; }, "GameOver is 1, a game starts at 0"},
      {"CursorX", [] { TextCursor.X = 99; }, "CursorX is 99, a game starts at 20"},
      {"CursorY", [] { TextCursor.Y = 7; }, "CursorY is 7, a game starts at 25"},
      {"CursorColour", [] { TextCursor.Colour = 3; }, "CursorColour is 3, a game starts at 0"},
      {"a row already filled",
       [] {
         for (int c = 1; c <= 9; ++c) Playfield[c][18] = 1;
       },
       "Playfield column 1 row 18 is 1, a game starts with 0"},
      {"NumberText", [] { NumberText[1] = '7'; }, "NumberText byte 1 is 55, a game starts with 49"},
      {"Palette", [] { SetPaletteColor(10, 1, 2, 3); }, "Palette entry 10 is 1 2 3, a game starts with 21 63 21"},
  };
  for (const auto& c : cases) {
    GameRun run(OneGame(), c.Edit);
    ASSERT_EQ(run.Replays.size(), 1u) << c.Field;
    const CommandResult v = Verify(run.Replays[0]);
    if (!c.Why) {
      EXPECT_EQ(v.Code, 0) << v.Output;
      EXPECT_NE(v.Output.find(": verified\n"), std::string::npos) << v.Output;
      continue;
    }
    EXPECT_EQ(v.Code, 1) << c.Field << ": " << v.Output;
    EXPECT_EQ(v.Output, Refusal(run.Replays[0], std::string("not a game's start: ") + c.Why)) << c.Field;
    const CommandResult j = Verify(run.Replays[0], true);
    EXPECT_NE(j.Output.find("\"verdict\": \"bad-start\""), std::string::npos) << j.Output;
  }
}

// Fields the game never leaves out of their ranges, edited in the file:
// refused before anything reaches the game's tables.
TEST(ReplayProofTest, AStartsFieldOutOfItsRangeIsRefused) {
  GameRun run(OneGame());
  ASSERT_EQ(run.Replays.size(), 1u);
  const struct {
    std::function<void(ReplayStart&)> Edit;
    const char* Why;
  } cases[] = {
      {[](ReplayStart& s) { s.BlockStyle = 22; }, "BlockStyle is 22, a game's is 0 to 21"},
      {[](ReplayStart& s) { s.BlockStyle = 32767; }, "BlockStyle is 32767, a game's is 0 to 21"},
      {[](ReplayStart& s) { s.BackgroundStyle = -1; }, "BackgroundStyle is -1, a game's is 0 to 30"},
      {[](ReplayStart& s) { s.Level = 15; }, "Level is 15, a game's is 0 to 14"},
      {[](ReplayStart& s) { s.NextPiece = 8; }, "NextPiece is 8, a game's is 0 to 7"},
      {[](ReplayStart& s) { s.LastSecond = 60; }, "LastSecond is 60, a game's is 0 to 59"},
      {[](ReplayStart& s) { s.ColourOffset = 6; }, "ColourOffset is 6, a game's is 0 to 32764 in steps of 4"},
      {[](ReplayStart& s) { s.SpecialRow = 50; }, "SpecialRow is 50, a game's is 0 to 18 or 100"},
      {[](ReplayStart& s) { s.PieceKind = -1; }, "PieceKind is -1, a game's is 0 to 7"},
      {[](ReplayStart& s) { s.PieceRotation = 5; }, "PieceRotation is 5, a game's is 0 to 4"},
      {[](ReplayStart& s) { s.SavedTileStyle = 99; }, "SavedTileStyle is 99, a game's is 0 to 21"},
      {[](ReplayStart& s) { s.Playfield[0][0] = 2; }, "Playfield column 0 row 0 is 2, a game's is 0 or 1"},
      {[](ReplayStart& s) { s.Playfield[11][5] ^= 1; }, "Playfield column 11 row 5 is "},
      {[](ReplayStart& s) { s.NumberText[5] = 'A'; }, "NumberText byte 5 is 65, a game's is a digit, '-', ':' or 0"},
      {[](ReplayStart& s) { s.NumberText[40] = '1'; }, "NumberText byte 40 is 49, a game's is 0"},
      {[](ReplayStart& s) { s.Palette[90][0] ^= 1; }, "Palette entries 86 to 99 are no turn of the game's colours"},
      {[](ReplayStart& s) { s.Clock.Seconds = uint8_t((s.Clock.Seconds + 1) % 60); }, "Clock is"},
  };
  for (const auto& c : cases) {
    LoadedReplay e(run.Replays[0]);
    c.Edit(e.R.Start);
    const std::string path = Forged(e, run.Dir.File("edited.bwreplay"));
    const CommandResult v = Verify(path);
    EXPECT_EQ(v.Code, 1) << c.Why << ": " << v.Output;
    EXPECT_EQ(v.Output.rfind(path + ": not a game's start: " + c.Why, 0), 0u) << c.Why << ": " << v.Output;
  }
}

// The footer and the end are the game's: a finished replay without its
// checkpoints, a footer or a last checkpoint changed, finished or not.
TEST(ReplayProofTest, AFooterOrEndThatIsNotTheGamesIsRefused) {
  GameRun finished(OneGame());
  // Left in the middle of the game (the window closed).
  GameRun left(PastTitle + "key Enter\nwait 3000\nkey Left\nwait 2000\nkey 2\nwait 2500\nclose\n");
  ASSERT_EQ(finished.Replays.size(), 1u);
  ASSERT_EQ(left.Replays.size(), 1u);
  const struct {
    const char* What;
    const std::string* File;
    std::function<void(Replay&)> Edit;
    int Code;
    const char* Why;  // how the verdict begins, after the file's name
  } cases[] = {
      {"no checkpoints", &finished.Replays[0], [](Replay& r) { r.CheckpointCount = 0; }, 1,
       "its end does not match: a finished game without the checkpoint of its curtain"},
      {"a finished footer's score", &finished.Replays[0], [](Replay& r) { r.Footer.Score = 999999; }, 1,
       "its footer does not match: score 999999"},
      {"a finished footer's time", &finished.Replays[0], [](Replay& r) { r.Footer.Seconds = 1; }, 1,
       "its footer does not match: time"},
      {"the curtain's checkpoint and the footer", &finished.Replays[0],
       [](Replay& r) {
         r.Checkpoints[r.CheckpointCount - 1].Score += 7;
         r.Footer.Score += 7;
       },
       1, "differs at"},
      {"a checkpoint left out", &finished.Replays[0],
       [](Replay& r) {
         std::copy(r.Checkpoints + 3, r.Checkpoints + r.CheckpointCount, r.Checkpoints + 2);
         --r.CheckpointCount;
       },
       1, "its end does not match: checkpoint 3 at tick 72, where a game has one at tick 54"},
      {"an unfinished footer's score", &left.Replays[0], [](Replay& r) { r.Footer.Score = 999999; }, 1,
       "its footer does not match: score 999999"},
      {"an unfinished last checkpoint and footer", &left.Replays[0],
       [](Replay& r) {
         r.Checkpoints[r.CheckpointCount - 1].Lines += 3;
         r.Footer.Lines = r.Checkpoints[r.CheckpointCount - 1].Lines;
       },
       1, "differs at"},
      {"an unfinished end moved", &left.Replays[0], [](Replay& r) { r.EndPass += 5000; }, 1,
       "its end does not match: it ends at pass"},
  };
  for (const auto& c : cases) {
    LoadedReplay e(*c.File);
    c.Edit(e.R);
    const std::string path = Forged(e, finished.Dir.File("edited.bwreplay"));
    const CommandResult v = Verify(path);
    EXPECT_EQ(v.Code, c.Code) << c.What << ": " << v.Output;
    EXPECT_EQ(v.Output.rfind(path + ": " + c.Why, 0), 0u) << c.What << ": " << v.Output;
  }
  // Unedited, both verify; the game left is vouched for to its last tick.
  for (const std::string& path : {finished.Replays[0], left.Replays[0]}) {
    const CommandResult v = Verify(path);
    EXPECT_EQ(v.Code, 0) << v.Output;
  }
}

// The second and third games of one run (walls and floor already built,
// the next piece and the last second carried), one after SEE HIGHSCORES,
// one after the menu sat a while (its colours turned on): each verifies.
TEST(ReplayProofTest, LaterGamesOfARunVerify) {
  const std::string highScores =
      "key Down\nkey Down\nkey Down\nkey Down\nkey Enter\nwait 2000\nkey Space\nwait 1000\nkey Up\nkey Up\nkey Up\nkey "
      "Up\n";
  const std::string games =
      PastTitle + Played() + PastTitle + highScores + Played() + PastTitle + "wait 7777\n" + Played() + "close\n";
  GameRun run(games);
  ASSERT_EQ(run.Replays.size(), 3u);
  for (const std::string& path : run.Replays) {
    const CommandResult v = Verify(path);
    EXPECT_EQ(v.Code, 0) << v.Output;
  }
}

// A build whose clock runs at a third of its passes' pace records a game
// with more play than its TIME shows: its replay is refused.
TEST(ReplayProofTest, AClockRunSlowIsRefused) {
  GameRun run(OneGame(), nullptr, 3);
  ASSERT_EQ(run.Replays.size(), 1u);
  const CommandResult v = Verify(run.Replays[0]);
  EXPECT_EQ(v.Code, 1) << v.Output;
  EXPECT_EQ(v.Output.rfind(run.Replays[0] + ": not a game's clock: ", 0), 0u) << v.Output;
}

// A game of more events than the old log held (a key at nearly every
// other pass) is recorded whole and verifies.
TEST(ReplayProofTest, AGameOfManyEventsVerifies) {
  std::string s = "wait 1500\nkey Enter\nwait 1000\nkey Enter\nwait 3000\n";
  for (int i = 0; i < 18000; ++i) s += "key Left\nwait 1\n";
  for (int i = 0; i < 40; ++i) s += "wait 400\nkey 2\n";
  s += "wait 3000\ntype ANN\nkey Enter\nwait 1000\nkey Enter\nwait 2000\nclose\n";
  GameRun run(s);
  ASSERT_EQ(run.Replays.size(), 1u);
  LoadedReplay e(run.Replays[0]);
  EXPECT_GT(e.R.EventCount, uint32_t(1) << 15);
  EXPECT_TRUE(e.R.Footer.Finished);
  const CommandResult v = Verify(run.Replays[0]);
  EXPECT_EQ(v.Code, 0) << v.Output;
}

// Names and file names are anybody's bytes: the text verdict escapes what
// could move a terminal, the JSON stays valid and says what it replaced.
TEST(ReplayProofTest, VerdictsAreSafeForTheirReader) {
  GameRun run(OneGame());
  ASSERT_EQ(run.Replays.size(), 1u);
  LoadedReplay e(run.Replays[0]);
  std::strcpy(e.R.Footer.Name, "A\x1b[2J\xff");
  const std::string path = Forged(e, run.Dir.File("odd\nname\xfe.bwreplay"));
  const CommandResult v = Verify(path);
  EXPECT_EQ(v.Code, 0) << v.Output;
  EXPECT_EQ(std::count(v.Output.begin(), v.Output.end(), '\n'), 1) << v.Output;
  EXPECT_EQ(v.Output.find('\x1b'), std::string::npos) << v.Output;
  EXPECT_NE(v.Output.find("odd\\x0aname\\xfe.bwreplay: "), std::string::npos) << v.Output;
  EXPECT_NE(v.Output.find("name A\\x1b[2J\\xff: verified"), std::string::npos) << v.Output;
  const CommandResult j = Verify(path, true);
  EXPECT_EQ(j.Output.find('\xff'), std::string::npos) << j.Output;
  EXPECT_EQ(j.Output.find('\xfe'), std::string::npos) << j.Output;
  EXPECT_NE(j.Output.find("\"name\": \"A\\u001b[2J\\ufffd\""), std::string::npos) << j.Output;
  EXPECT_NE(j.Output.find("\"replaced\": "), std::string::npos) << j.Output;
  EXPECT_NE(j.Output.find("\"format\": 2"), std::string::npos) << j.Output;
  EXPECT_NE(j.Output.find("\"verifier\": \"blockwell-script"), std::string::npos) << j.Output;
}

namespace {

// A value at one end of its type, in every element of a table.
template <class T>
void SetExtreme(T& v, bool highest) {
  if constexpr (std::is_integral_v<T>) {
    v = highest ? std::numeric_limits<T>::max() : std::numeric_limits<T>::min();
  } else {
    std::memset(&v, highest ? 0xff : 0x80, sizeof v);
  }
}

}  // namespace

// Every field of the start at either end of its type, one at a time (the
// list of fields is the start's own, so a field added is tried too): each
// file judged with one verdict line and no crash, whatever it is.
TEST(ReplayProofTest, EveryStartFieldAtItsExtremesIsJudgedWithoutACrash) {
  GameRun run(OneGame());
  ASSERT_EQ(run.Replays.size(), 1u);
  int tried = 0;
  for (bool highest : {false, true}) {
#define REPLAY_TRY_FIELD(Name, ...)                                                                \
  {                                                                                                \
    LoadedReplay e(run.Replays[0]);                                                                \
    SetExtreme(e.R.Start.Name, highest);                                                           \
    const std::string path = Forged(e, run.Dir.File(#Name ".bwreplay"));                           \
    const CommandResult v = Verify(path);                                                          \
    ++tried;                                                                                       \
    EXPECT_TRUE(v.Code == 0 || v.Code == 1) << #Name << ": " << v.Code << ": " << v.Output;        \
    EXPECT_EQ(v.Output.rfind(path + ": ", 0), 0u) << #Name << ": " << v.Output;                    \
    EXPECT_EQ(std::count(v.Output.begin(), v.Output.end(), '\n'), 1) << #Name << ": " << v.Output; \
  }
    REPLAY_START_FIELDS(REPLAY_TRY_FIELD)
#undef REPLAY_TRY_FIELD
  }
  EXPECT_GE(tried, 80);
}
