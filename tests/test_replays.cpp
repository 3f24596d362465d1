// Replays as a player meets them: a game kept, its verdict, a replay that
// went another way found at its tick, damaged files refused with their
// reason, an unfinished game kept, the folder kept to its hundred, and a
// game that is the same whether it is recorded or not.
#include <sys/stat.h>

#include <cstdio>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "replay/replay_file.h"
#include "support.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A whole cycle: the title, START, a game dropped to a top-out with a few
// moves, the name ANN (the last entry's -1 is beaten by any game), the table.
std::string GameScript(bool replays) {
  std::string s = replays ? "replays on\n" : "";
  s += "seed 7\nwait 1500\nkey Enter\nwait 1000\nkey Enter\nwait 4000\n";
  // Steered and dropped, a second a piece; then only dropped (the name
  // entry takes no digit, where a cursor key would type a letter).
  for (int i = 0; i < 8; ++i)
    s += i % 2 ? "key Left\nwait 150\nkey Left\nwait 150\nkey Up\nwait 700\nkey 2\n"
               : "key Right\nwait 150\nkey Space\nwait 850\nkey 2\n";
  for (int i = 0; i < 30; ++i) s += "wait 500\nkey 2\n";
  s += "wait 3000\ntype ANN\nkey Enter\nwait 1000\nkey Enter\nwait 1500\n";
  return s;
}

Bytes TableAnyGameEnters() {
  Bytes table = BlankHighScoreFile();
  for (int k = 8; k <= 11; ++k) table[size_t(9 * 17 + k)] = 0xff;
  return table;
}

// A folder with the table, the music and the script; runs it there.
struct GameRun {
  TempDir Dir;
  CommandResult Result;
  // With noFolder, a file stands where replays/ would be made.
  explicit GameRun(const std::string& script, bool noFolder = false) {
    if (noFolder) WriteFileBytes(Dir.File("replays"), Bytes{'x'});
    WriteFileBytes(Dir.File("his.dat"), TableAnyGameEnters());
    WriteFileBytes(Dir.File("endless.mod"), ReadFileBytes(std::string(BLOCKWELL_BINARY_DIR) + "/endless.mod"));
    WriteFileBytes(Dir.File("game.txt"), Bytes(script.begin(), script.end()));
    Result = RunCommand("cd '" + Dir.Path() + "' && " + ProgramCommand(ScriptRunner()) + " game.txt");
  }
  std::vector<std::string> Replays() const {
    std::vector<std::string> found;
    std::error_code none;
    for (const auto& e : std::filesystem::directory_iterator(Dir.File("replays"), none))
      found.push_back(e.path().string());
    std::sort(found.begin(), found.end());
    return found;
  }
};

CommandResult Verify(const std::string& args) {
  return RunCommand(ProgramCommand(ScriptRunner()) + " --verify " + args);
}

std::string Quoted(const std::string& path) { return "'" + path + "'"; }

class ReplayTest : public ::testing::Test {};

}  // namespace

TEST_F(ReplayTest, AGameKeptVerifiesWithItsFiguresAndName) {
  GameRun run(GameScript(true));
  const auto replays = run.Replays();
  ASSERT_EQ(replays.size(), 1u) << run.Result.Output;
  // YYYYMMDD-HHMMSS-SCORE: the headless machine's day, the game's end, its score.
  const std::string name = std::filesystem::path(replays[0]).filename().string();
  EXPECT_EQ(name.substr(0, 9), "20000101-");
  EXPECT_EQ(name.substr(name.size() - 9), ".bwreplay");
  LoadedReplay replay(replays[0]);
  const ReplayFooter& f = replay.R.Footer;
  EXPECT_TRUE(f.Finished);
  EXPECT_STREQ(f.Name, "ANN");
  EXPECT_GT(replay.R.CheckpointCount, 10u);
  // The footer holds what the table got.
  const Bytes table = ReadFileBytes(run.Dir.File("his.dat"));
  ASSERT_EQ(table.size(), 170u);
  // Every entry but the last scores 0: the game is the tenth.
  const size_t entry = 9 * 17;
  EXPECT_EQ(std::string(table.begin() + entry + 1, table.begin() + entry + 8), "ANN]]]]");
  EXPECT_EQ(table[entry + 12], f.Minutes);
  EXPECT_EQ(table[entry + 13], f.Seconds);
  EXPECT_EQ(table[entry + 16], f.Level);

  const CommandResult v = Verify(Quoted(replays[0]));
  EXPECT_EQ(v.Code, 0) << v.Output;
  char want[256];
  std::snprintf(want, sizeof want, "%s: score %ld, lines %d, level %d, time %d:%02d, name ANN: verified\n",
                replays[0].c_str(), long(f.Score), int(f.Lines), int(f.Level), int(f.Minutes), int(f.Seconds));
  EXPECT_EQ(v.Output, want);
  // And the desktop game's own command gives the same verdict, with no window.
  const CommandResult game = RunCommand("XDG_CONFIG_HOME='" + run.Dir.File("config") + "' " +
                                        ProgramCommand(std::string(BLOCKWELL_BINARY_DIR) + "/blockwell") +
                                        " --verify " + Quoted(replays[0]) + " </dev/null");
  EXPECT_EQ(game.Code, 0) << game.Output;
  EXPECT_EQ(game.Output, want);
}

TEST_F(ReplayTest, RecordingChangesNothingOfTheGame) {
  GameRun with(GameScript(true));
  GameRun without(GameScript(false));
  EXPECT_EQ(with.Result.Output, without.Result.Output);
  EXPECT_EQ(ReadFileBytes(with.Dir.File("his.dat")), ReadFileBytes(without.Dir.File("his.dat")));
  EXPECT_TRUE(without.Replays().empty());
}

// A key moved to another pass, or a figure of a checkpoint changed: the
// verdict names the first checkpoint that differs, its time and its figure.
TEST_F(ReplayTest, WhereAReplayGoesAnotherWayIsNamedAtItsTick) {
  GameRun run(GameScript(true));
  const auto replays = run.Replays();
  ASSERT_EQ(replays.size(), 1u);
  const LoadedReplay original(replays[0]);
  auto tickTime = [](uint32_t tick) {
    const unsigned long s = (unsigned long)tick * 55 / 1000;
    char text[16];
    std::snprintf(text, sizeof text, "%lu:%02lu", s / 60, s % 60);
    return std::string(text);
  };
  // A cursor key (its 0 and its scan code, at one pass) well before the
  // checkpoint after it, moved past that checkpoint: there the piece stands
  // elsewhere, and the picture of the well shows it.
  const ReplayCheckpoint* next = nullptr;
  size_t key = 0;
  for (size_t i = 1; i < original.R.EventCount && !next; ++i) {
    const InputEvent& e = original.R.Events[i];
    if (e.Kind != InputKey || (e.Code != 75 && e.Code != 77)) continue;
    for (uint32_t c = 0; c + 1 < original.R.CheckpointCount; ++c)
      if (original.R.Checkpoints[c].Tick * 1000 > e.Pass + 3000) {
        next = &original.R.Checkpoints[c];
        break;
      }
    key = i;
  }
  ASSERT_NE(next, nullptr);
  {
    LoadedReplay moved(replays[0]);
    std::vector<InputEvent> events(moved.R.Events, moved.R.Events + moved.R.EventCount);
    events[key].Pass = events[key - 1].Pass = next->Tick * 1000 + 10;
    std::stable_sort(events.begin(), events.end(),
                     [](const InputEvent& a, const InputEvent& b) { return a.Pass < b.Pass; });
    std::copy(events.begin(), events.end(), moved.R.Events);
    const std::string path = run.Dir.File("moved.bwreplay");
    moved.Write(path);
    const CommandResult v = Verify(Quoted(path));
    EXPECT_EQ(v.Code, 1) << v.Output;
    EXPECT_EQ(v.Output, path + ": differs at " + tickTime(next->Tick) + " (tick " + std::to_string(next->Tick) +
                            "): the well's picture differs\n");
  }
  {
    LoadedReplay changed(replays[0]);
    ReplayCheckpoint& c = changed.R.Checkpoints[5];
    c.Score += 50;
    const std::string path = run.Dir.File("changed.bwreplay");
    changed.Write(path);
    const CommandResult v = Verify(Quoted(path));
    EXPECT_EQ(v.Code, 1) << v.Output;
    EXPECT_EQ(v.Output, path + ": differs at " + tickTime(c.Tick) + " (tick " + std::to_string(c.Tick) + "): score " +
                            std::to_string(c.Score - 50) + ", recorded " + std::to_string(c.Score) + "\n");
  }
}

// A file that is no replay, damaged, cut short or of a newer format is
// refused with one line naming the reason, exit 65; a missing one, 66; with
// several the worst code; the JSON the same, an object a file.
TEST_F(ReplayTest, DamagedFilesAreRefusedWithTheirReason) {
  GameRun run(GameScript(true));
  const auto replays = run.Replays();
  ASSERT_EQ(replays.size(), 1u);
  // The file's structure, read with no checksum before it: the same game
  // written as format 1.
  LoadedReplay one(replays[0]);
  one.R.Format = 1;
  const std::string onePath = run.Dir.File("one.bwreplay");
  one.Write(onePath);
  const Bytes good = ReadFileBytes(onePath);
  auto with = [&](size_t at, std::initializer_list<uint8_t> bytes) {
    Bytes b = good;
    size_t i = at;
    for (uint8_t v : bytes) b[i++] = v;
    return b;
  };
  const uint32_t events = uint32_t(good[12] | good[13] << 8 | good[14] << 16 | good[15] << 24);
  struct Case {
    const char* What;
    Bytes File;
    const char* Reason;
  } cases[] = {
      {"empty", {}, "not a blockwell replay"},
      {"a text", {'h', 'e', 'l', 'l', 'o', '\n'}, "not a blockwell replay"},
      {"the header cut", Bytes(good.begin(), good.begin() + 20), "cut off in its header"},
      {"a newer format", with(8, {3, 0}), "recorded by format 3; this build reads 1 to 2"},
      {"the start of another size", with(10, {0, 1}), "a start of the wrong size"},
      {"a count larger than the file", with(12, {0xff, 0xff, 0xff, 0x7f}), "counts larger than the file"},
      {"more checkpoints claimed", with(16, {0xff, 0x0f, 0, 0}), "counts larger than the file"},
      {"cut in its events", Bytes(good.begin(), good.begin() + 28 + 1385 + events * 2), "counts larger than the file"},
      {"cut in its footer", Bytes(good.begin(), good.end() - 10), "a footer of the wrong size"},
      {"bytes after its end",
       [&] {
         Bytes b = good;
         b.push_back('x');
         return b;
       }(),
       "a footer of the wrong size"},
  };
  for (const Case& c : cases) {
    const std::string path = run.Dir.File("bad.bwreplay");
    WriteFileBytes(path, c.File);
    const CommandResult v = Verify(Quoted(path));
    EXPECT_EQ(v.Code, 65) << c.What << ": " << v.Output;
    EXPECT_EQ(v.Output, path + ": " + c.Reason + "\n") << c.What;
  }
  // A byte changed in any part of a format-2 file (as recorded) is damage,
  // named before anything is played; the JSON says "damaged".
  const Bytes recorded = ReadFileBytes(replays[0]);
  const size_t footer = recorded.size() - size_t(recorded[24] | recorded[25] << 8);
  const struct {
    const char* Part;
    size_t At;
  } parts[] = {{"the header", 16}, {"the start", 32 + 60}, {"the events", 32 + 1385 + 9},
               {"the checkpoints", footer - 30}, {"the footer", footer + 20}, {"the checksum", 29}};
  for (const auto& p : parts) {
    Bytes b = recorded;
    b[p.At] ^= 0x01;
    const std::string path = run.Dir.File("flipped.bwreplay");
    WriteFileBytes(path, b);
    const CommandResult v = Verify(Quoted(path));
    EXPECT_EQ(v.Code, 65) << p.Part << ": " << v.Output;
    EXPECT_EQ(v.Output, path + ": damaged (its checksum does not match)\n") << p.Part;
    const CommandResult j = Verify("--json " + Quoted(path));
    EXPECT_NE(j.Output.find("\"verdict\": \"damaged\""), std::string::npos) << j.Output;
  }
  const CommandResult missing = Verify(Quoted(run.Dir.File("nowhere.bwreplay")));
  EXPECT_EQ(missing.Code, 66);
  EXPECT_EQ(missing.Output, run.Dir.File("nowhere.bwreplay") + ": no such file\n");
  // The worst of several; the JSON's verdicts.
  const CommandResult json = Verify("--json " + Quoted(replays[0]) + " " + Quoted(run.Dir.File("bad.bwreplay")) + " " +
                                    Quoted(run.Dir.File("nowhere.bwreplay")));
  EXPECT_EQ(json.Code, 66);
  EXPECT_NE(json.Output.find("\"verdict\": \"verified\""), std::string::npos) << json.Output;
  EXPECT_NE(json.Output.find("\"verdict\": \"unreadable\", \"reason\": \"a footer of the wrong size\""),
            std::string::npos)
      << json.Output;
  EXPECT_NE(json.Output.find("\"verdict\": \"missing\""), std::string::npos) << json.Output;
  EXPECT_EQ(std::count(json.Output.begin(), json.Output.end(), '\n'), 3);
}

// A game the program leaves (its window closed) keeps what was played,
// marked unfinished, and verifies as far as it goes.
TEST_F(ReplayTest, AGameLeftUnfinishedKeepsWhatWasPlayed) {
  // The window closed in the middle of the game.
  const std::string script =
      "replays on\nseed 7\nwait 1500\nkey Enter\nwait 1000\nkey Enter\nwait 4000\nkey Left\nwait 2000\nkey 2\n"
      "wait 3000\nkey Left\nwait 1000\nclose\n";
  GameRun run(script);
  EXPECT_EQ(run.Result.Code, 1) << run.Result.Output;
  const auto replays = run.Replays();
  ASSERT_EQ(replays.size(), 1u) << run.Result.Output;
  const LoadedReplay replay(replays[0]);
  EXPECT_FALSE(replay.R.Footer.Finished);
  const CommandResult v = Verify(Quoted(replays[0]));
  EXPECT_EQ(v.Code, 0) << v.Output;
  EXPECT_NE(v.Output.find("verified (as far as it was played"), std::string::npos) << v.Output;
}

// Kept as the page keeps them: the game so far at every checkpoint, which
// goes once the game's replay is written, and stays where it cannot be
// (a file where replays/ would be), a replay that verifies as far as it
// was played.
TEST_F(ReplayTest, TheGameSoFarIsKeptAsItGoesUntilItsReplayIsWritten) {
  std::string script = GameScript(true);
  script.replace(0, std::strlen("replays on"), "replays as-they-go");
  uint32_t written = 0;
  for (bool noFolder : {false, true}) {
    GameRun run(script, noFolder);
    const std::string unfinished = run.Dir.File("unfinished.bwreplay");
    if (!noFolder) {
      EXPECT_FALSE(std::filesystem::exists(unfinished));
      ASSERT_EQ(run.Replays().size(), 1u) << run.Result.Output;
      written = LoadedReplay(run.Replays()[0]).R.CheckpointCount;
      continue;
    }
    EXPECT_NE(run.Result.Output.find("the game's replay could not be written"), std::string::npos) << run.Result.Output;
    ASSERT_TRUE(std::filesystem::exists(unfinished)) << run.Result.Output;
    const LoadedReplay replay(unfinished);
    EXPECT_FALSE(replay.R.Footer.Finished);
    // Every checkpoint of the game but the curtain's.
    EXPECT_EQ(replay.R.CheckpointCount + 1, written);
    const CommandResult v = Verify(Quoted(unfinished));
    EXPECT_EQ(v.Code, 0) << v.Output;
    EXPECT_NE(v.Output.find("verified (as far as it was played"), std::string::npos) << v.Output;
  }
}

// The newest hundred are kept, and an older one only while its game is in
// the high-score table.
TEST_F(ReplayTest, TheNewestHundredAndTheTablesGamesAreKept) {
  GameRun first(GameScript(true));
  const auto made = first.Replays();
  ASSERT_EQ(made.size(), 1u);
  const Bytes inTable = ReadFileBytes(made[0]);
  LoadedReplay other(made[0]);
  other.R.Footer.Score += 1;  // no such entry in the table
  const std::string stranger = first.Dir.File("stranger.bin");
  other.Write(stranger);
  const Bytes notInTable = ReadFileBytes(stranger);
  std::filesystem::remove(made[0]);
  // 110 older games: numbers 0 and 1 still in the table, the rest not.
  for (int i = 0; i < 110; ++i) {
    char name[64];
    std::snprintf(name, sizeof name, "replays/19990101-%06d-0.bwreplay", i);
    WriteFileBytes(first.Dir.File(name), i < 2 ? inTable : notInTable);
  }
  // One more game, the same one, in the same folder: it takes the last
  // entry again, where the table holds the games numbered 0 and 1.
  WriteFileBytes(first.Dir.File("his.dat"), TableAnyGameEnters());
  const std::string script = GameScript(true);
  WriteFileBytes(first.Dir.File("game.txt"), Bytes(script.begin(), script.end()));
  const CommandResult again =
      RunCommand("cd '" + first.Dir.Path() + "' && " + ProgramCommand(ScriptRunner()) + " game.txt");
  const auto kept = first.Replays();
  // The newest hundred (99 old ones and the new game), and the two in the table.
  ASSERT_EQ(kept.size(), 102u) << again.Output;
  EXPECT_NE(kept[0].find("19990101-000000"), std::string::npos);
  EXPECT_NE(kept[1].find("19990101-000001"), std::string::npos);
  EXPECT_NE(kept[2].find("19990101-000011"), std::string::npos);
  EXPECT_NE(kept.back().find("20000101-"), std::string::npos);
}

// The order is the order the game wrote them in: a game recorded while the
// clock is behind (a board before its clock is set) is the newest however
// newer the other names look, and the replay just written is never pruned.
TEST_F(ReplayTest, TheNewestGoneIsNeverTheGameJustRecordedWhateverTheClockSaid) {
  GameRun first(GameScript(true));
  const auto made = first.Replays();
  ASSERT_EQ(made.size(), 1u);
  LoadedReplay other(made[0]);
  other.R.Footer.Score += 1;  // no such entry in the table
  const std::string stranger = first.Dir.File("stranger.bin");
  other.Write(stranger);
  const Bytes notInTable = ReadFileBytes(stranger);
  const struct {
    const char* Case;
    const char* OldName;  // of i, 0 .. 99
    const char* Pruned;   // the one that goes
  } cases[] = {
      {"names of a clock ahead, numbered", "replays/20300101-%06d-0-n%d.bwreplay", "20300101-000000-0-n1.bwreplay"},
      {"names of an earlier build, a clock ahead", "replays/20300101-%06d-0.bwreplay", "20300101-000000-0.bwreplay"},
  };
  for (const auto& c : cases) {
    std::filesystem::remove_all(first.Dir.File("replays"));
    std::filesystem::create_directory(first.Dir.File("replays"));
    for (int i = 0; i < 100; ++i) {
      char name[96];
      std::snprintf(name, sizeof name, c.OldName, i, i + 1);
      WriteFileBytes(first.Dir.File(name), notInTable);
    }
    WriteFileBytes(first.Dir.File("his.dat"), TableAnyGameEnters());
    const CommandResult again =
        RunCommand("cd '" + first.Dir.Path() + "' && " + ProgramCommand(ScriptRunner()) + " game.txt");
    const auto kept = first.Replays();
    ASSERT_EQ(kept.size(), 100u) << c.Case << again.Output;
    std::vector<std::string> names;
    for (const auto& k : kept) names.push_back(std::filesystem::path(k).filename().string());
    EXPECT_EQ(std::count(names.begin(), names.end(), c.Pruned), 0) << c.Case;
    // The game of year 2000, numbered after every other.
    const std::string want = std::strstr(c.OldName, "-n%d") ? "-n101.bwreplay" : "-n1.bwreplay";
    EXPECT_EQ(std::count_if(names.begin(), names.end(),
                            [&](const std::string& n) {
                              return n.rfind("20000101-", 0) == 0 && n.size() > want.size() &&
                                     n.compare(n.size() - want.size(), want.size(), want) == 0;
                            }),
              1)
        << c.Case;
  }
}

// Only files of the names the game gives are ever pruned, and of those only
// replays it can read: a player's own replay, a file of random bytes, a
// damaged replay and any other file stay, however many games come after.
TEST_F(ReplayTest, OnlyTheGamesOwnReplaysArePruned) {
  GameRun first(GameScript(true));
  const auto made = first.Replays();
  ASSERT_EQ(made.size(), 1u);
  LoadedReplay other(made[0]);
  other.R.Footer.Score += 1;
  const std::string stranger = first.Dir.File("stranger.bin");
  other.Write(stranger);
  const Bytes notInTable = ReadFileBytes(stranger);
  std::filesystem::remove(made[0]);
  Bytes random(3000);
  for (size_t i = 0; i < random.size(); ++i) random[i] = uint8_t(i * 7919 >> 3);
  const struct {
    const char* Name;
    Bytes Contents;
  } foreign[] = {
      {"replays/0000-my-own.bwreplay", notInTable},
      {"replays/random.bwreplay", random},
      {"replays/19990101-000000-0-n1x.bwreplay", notInTable},
      {"replays/19990101-000000-0-1.bwreplay", notInTable},
      {"replays/19990101-000000-0.bwreplay.bak", notInTable},
      {"replays/19990101-000000-0.bwreplay", random},  // the game's name, damaged
      {"replays/notes.txt", Bytes{'h', 'i'}},
  };
  for (const auto& f : foreign) WriteFileBytes(first.Dir.File(f.Name), f.Contents);
  for (int i = 1; i <= 110; ++i) {
    char name[64];
    std::snprintf(name, sizeof name, "replays/19990101-%06d-0.bwreplay", i);
    WriteFileBytes(first.Dir.File(name), notInTable);
  }
  WriteFileBytes(first.Dir.File("his.dat"), TableAnyGameEnters());
  const CommandResult again =
      RunCommand("cd '" + first.Dir.Path() + "' && " + ProgramCommand(ScriptRunner()) + " game.txt");
  for (const auto& f : foreign) EXPECT_EQ(ReadFileBytes(first.Dir.File(f.Name)), f.Contents) << f.Name;
  // Beside them, of the game's own: the newest hundred (99 old ones and
  // the new game); the oldest eleven went.
  EXPECT_EQ(first.Replays().size(), std::size(foreign) + 99 + 1) << again.Output;
  EXPECT_FALSE(std::filesystem::exists(first.Dir.File("replays/19990101-000011-0.bwreplay")));
  EXPECT_TRUE(std::filesystem::exists(first.Dir.File("replays/19990101-000012-0.bwreplay")));
}

// A replay that cannot be written says where and the system's reason.
TEST_F(ReplayTest, AReplayNotWrittenSaysWhy) {
  const struct {
    const char* Case;
    bool LinkNowhere;  // else a file where the folder would be
    const char* Said;
  } cases[] = {
      {"a file in the folder's place", false, "could not be written to replays: File exists\n"},
      {"a link to nowhere in its place", true, "could not be written to replays: No such file or directory\n"},
  };
  for (const auto& c : cases) {
    TempDir dir;
    if (c.LinkNowhere)
      std::filesystem::create_symlink(dir.File("nowhere"), dir.File("replays"));
    else
      WriteFileBytes(dir.File("replays"), Bytes{'x'});
    WriteFileBytes(dir.File("his.dat"), TableAnyGameEnters());
    WriteFileBytes(dir.File("endless.mod"), ReadFileBytes(std::string(BLOCKWELL_BINARY_DIR) + "/endless.mod"));
    const std::string script = GameScript(true);
    WriteFileBytes(dir.File("game.txt"), Bytes(script.begin(), script.end()));
    const CommandResult r = RunCommand("cd '" + dir.Path() + "' && " + ProgramCommand(ScriptRunner()) + " game.txt");
    EXPECT_NE(r.Output.find(std::string("blockwell: the game's replay ") + c.Said), std::string::npos)
        << c.Case << ": " << r.Output;
  }
}
