// The high-score table: its file, the name entry, the table screen and the
// failures that end the program.
#include <algorithm>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "data/fonts.h"
#include "display/backgrounds.h"
#include "display/text.h"
#include "frontend/high_scores.h"
#include "game/counters.h"
#include "game/game_loop.h"
#include "support.h"

namespace {

using Bytes = std::vector<uint8_t>;
using Keys = std::vector<std::string>;

constexpr int Rec = HighScoreRecordSize;

Bytes Fixture(const std::string& name) { return ReadFileBytes(SourceDir() + "/tests/fixtures/high_scores/" + name); }

Bytes Entry(const Bytes& file, int i) { return Bytes(file.begin() + (i - 1) * Rec, file.begin() + i * Rec); }

std::string NameOf(const Bytes& record) { return std::string(record.begin() + 1, record.begin() + 8); }

std::vector<std::string> FilesIn(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
  return names;
}

// What the letter font puts on a black screen, for comparison.
void RenderText(std::vector<uint8_t>& screen, int x, int y, uint8_t colour, const std::string& s) {
  for (size_t i = 1; i <= s.size(); ++i) {
    int code = uint8_t(s[i - 1]);
    if (code < 65 || code > 93) continue;
    for (int r = 1; r <= 10; ++r)
      for (int c = 1; c <= 8; ++c)
        if (LetterFont[code - 65][r - 1][c - 1]) screen[size_t((y + r) * 320 + x + 8 * int(i) + c)] = colour;
  }
}

// The opaque digit cell anchored at (x, y) shows ch.
void ExpectDigitCell(char ch, int x, int y) {
  for (int r = 1; r <= 8; ++r)
    for (int c = 1; c <= 8; ++c) {
      bool ink = ch == '-' ? DigitMinusGlyph[r - 1][c - 1] : DigitFont[ch - '0'][r - 1][c - 1];
      ASSERT_EQ(Pixel(x + c, y + r), ink ? 11 : 0)
          << "'" << ch << "' at " << x << "," << y << " pixel " << c << "," << r;
    }
}

class HighScoreTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    HeadlessSetLimit(600000);
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    oldDir_ = cwd;
    ASSERT_EQ(chdir(dir_.Path().c_str()), 0);
    Score = 0;
    LinesCleared = 0;
    Level = 0;
    PlayTime = {0, 0};
    LastKey = 0;
    TextCursor = {0, 0, 9};
    BackgroundStyle = 2;
  }
  void TearDown() override {
    if (RecordFileIsOpen(HighScoreFile)) RecordFileClose(HighScoreFile);
    ASSERT_EQ(chdir(oldDir_.c_str()), 0);
  }

  // A lost game with this score over this table; the keys type the name and
  // leave the table. Returns the saved file.
  Bytes SaveAfterGame(const Bytes& table, int32_t score, const Keys& keys) {
    WriteFileBytes("his.dat", table);
    LoadHighScores();
    Score = score;
    QueueNamedKeys(keys);
    EnterHighScore();
    return ReadFileBytes("his.dat");
  }

  TempDir dir_;
  std::string oldDir_;
};

TEST_F(HighScoreTest, LoadingReadsTenRecordsAndKeepsTheFileOpen) {
  WriteFileBytes("his.dat", Fixture("ranked.dat"));
  LoadHighScores();
  EXPECT_TRUE(RecordFileIsOpen(HighScoreFile));
  EXPECT_EQ(RecordScore(HighScoreTable[1]), 1000);
  EXPECT_EQ(RecordScore(HighScoreTable[10]), 100);
  EXPECT_EQ(RecordLines(HighScoreTable[7]), 70);
  EXPECT_EQ(HighScoreTable[3].Bytes[0], 0x13);
  EXPECT_EQ(std::string(HighScoreTable[3].Bytes + 1, HighScoreTable[3].Bytes + 8), "CHARLIE");
}

TEST_F(HighScoreTest, ThePlaceIsTheFirstEntryBeatenStrictly) {
  struct Case {
    int32_t score;
    int place;  // 0: no entry
  } cases[] = {
      {100, 0},                                            // equal to entry 10 only
      {0, 0},   {-7, 0},   {101, 10}, {550, 6}, {900, 3},  // equal to entry 2: below it
      {950, 2}, {1001, 1},
  };
  const Bytes old = Fixture("ranked.dat");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.score);
    HeadlessReset();
    SetVideoMode(GraphicsMode);
    Keys keys = c.place ? Keys{"z", "Enter", "Space"} : Keys{"Space"};
    Bytes saved = SaveAfterGame(old, c.score, keys);
    ASSERT_EQ(saved.size(), 170u);
    if (c.place == 0) {
      EXPECT_EQ(saved, old);
      continue;
    }
    for (int i = 1; i < c.place; ++i) EXPECT_EQ(Entry(saved, i), Entry(old, i)) << "entry " << i;
    for (int i = c.place + 1; i <= 10; ++i) EXPECT_EQ(Entry(saved, i), Entry(old, i - 1)) << "entry " << i;
    Bytes entry = Entry(saved, c.place);
    EXPECT_EQ(entry[0], Entry(old, c.place)[0]) << "byte 0 stays with the slot";
    EXPECT_EQ(NameOf(entry), "Z]]]]]]");
  }
}

TEST_F(HighScoreTest, OneOverTenZerosTakesTheTopAndPushesTheRestDown) {
  Bytes old = BlankHighScoreFile();
  for (int i = 1; i <= 10; ++i) old[size_t((i - 1) * Rec)] = uint8_t(i);  // tell the slots apart
  Bytes saved = SaveAfterGame(old, 1, {"a", "Enter", "Space"});
  EXPECT_EQ(NameOf(Entry(saved, 1)), "A]]]]]]");
  EXPECT_EQ(saved[0], 1);
  for (int i = 2; i <= 10; ++i) EXPECT_EQ(Entry(saved, i), Entry(old, i - 1)) << "entry " << i;
}

TEST_F(HighScoreTest, TheNameIsTypedInCapitals) {
  struct Case {
    const char* what;
    Keys keys;
    const char* name;
  } cases[] = {
      {"small letters fold", {"a", "b", "c"}, "ABC]]]]"},
      {"capitals as typed", {"Q", "x", "Z"}, "QXZ]]]]"},
      {"an eighth letter is ignored", {"a", "b", "c", "d", "e", "f", "g", "h"}, "ABCDEFG"},
      {"backspace at the start does nothing", {"Backspace", "a"}, "A]]]]]]"},
      {"backspace takes the last letter", {"a", "b", "c", "Backspace", "d"}, "ABD]]]]"},
      {"backspace to empty", {"a", "b", "Backspace", "Backspace", "Backspace", "c"}, "C]]]]]]"},
      {"backspace on a full name", {"a", "b", "c", "d", "e", "f", "g", "Backspace", "z"}, "ABCDEFZ"},
      {"Enter at once", {}, "]]]]]]]"},
      {"cursor keys type as letters", {"Up", "Left", "Right", "Down"}, "HKMP]]]"},
      {"digits, space and marks are ignored", {"1", "Space", ".", "]", "Tab", "Esc", "F1", "x"}, "X]]]]]]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    HeadlessReset();
    SetVideoMode(GraphicsMode);
    Keys keys = c.keys;
    keys.push_back("Enter");
    keys.push_back("Space");
    Bytes saved = SaveAfterGame(BlankHighScoreFile(), 5, keys);
    EXPECT_EQ(NameOf(Entry(saved, 1)), c.name);
    EXPECT_EQ(saved[0], 7) << "byte 0 kept";
  }
}

// The platform is told when the name is typed (a phone's keyboard comes up,
// a controller gives only Enter), and only then: after the name, and not at
// all for a score that earns no place.
TEST_F(HighScoreTest, ThePlatformIsToldWhileTheNameIsTyped) {
  for (int32_t score : {5, 0}) {
    HeadlessReset();
    SetVideoMode(GraphicsMode);
    std::vector<bool> seen;
    for (int64_t at : {50000, 150000, 250000})
      HeadlessQueueProbe(HeadlessNow() + at, [&seen] { seen.push_back(HeadlessTextEntryOn()); });
    SaveAfterGame(BlankHighScoreFile(), score, {"a", "Enter", "Space"});
    // Without a place the table's wait takes the first key: the run ends there.
    const std::vector<bool> want = score > 0 ? std::vector<bool>{true, true, false} : std::vector<bool>{false};
    EXPECT_EQ(seen, want) << "score " << score;
    EXPECT_FALSE(HeadlessTextEntryOn());
  }
}

TEST_F(HighScoreTest, TheNewEntryHoldsTheGamesCounters) {
  struct Case {
    int32_t score;
    int16_t minutes, seconds, lines, level;
    Bytes fields;  // bytes 8..16
  } cases[] = {
      {40000, 3, 7, 1234, 12, {0x40, 0x9C, 0x00, 0x00, 3, 7, 0xD2, 0x04, 12}},
      {70000, 300, 59, 32767, 17, {0x70, 0x11, 0x01, 0x00, 44, 59, 0xFF, 0x7F, 17}},
      {1, 0, 0, 0, 0, {0x01, 0, 0, 0, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.score);
    HeadlessReset();
    SetVideoMode(GraphicsMode);
    PlayTime = {c.minutes, c.seconds};
    LinesCleared = c.lines;
    Level = c.level;
    Bytes saved = SaveAfterGame(BlankHighScoreFile(), c.score, {"Enter", "Space"});
    EXPECT_EQ(Bytes(saved.begin() + 8, saved.begin() + 17), c.fields);
    EXPECT_EQ(RecordScore(HighScoreTable[1]), c.score);
  }
}

TEST_F(HighScoreTest, BytesPastTheTableAreGoneAfterTheSave) {
  Bytes saved = SaveAfterGame(Fixture("long.dat"), 0, {"Space"});
  EXPECT_EQ(saved, BlankHighScoreFile());
}

TEST_F(HighScoreTest, SavesLeaveOnlyTheTableBehind) {
  SaveAfterGame(BlankHighScoreFile(), 3, {"a", "Enter", "Space"});
  EXPECT_FALSE(RecordFileIsOpen(HighScoreFile)) << "closed after the save";
  // The next game creates the file anew.
  Score = 9;
  QueueNamedKeys({"b", "Enter", "Space"});
  EnterHighScore();
  Bytes saved = ReadFileBytes("his.dat");
  EXPECT_EQ(NameOf(Entry(saved, 1)), "B]]]]]]");
  EXPECT_EQ(NameOf(Entry(saved, 2)), "A]]]]]]");
  EXPECT_EQ(FilesIn(dir_.Path()), std::vector<std::string>{"his.dat"});
}

TEST_F(HighScoreTest, TheTableIsOnDiskWhileItIsShown) {
  WriteFileBytes("his.dat", BlankHighScoreFile());
  LoadHighScores();
  Score = 12;
  QueueNamedKeys({"q", "Enter"});  // nothing left to leave the table with
  EXPECT_THROW(EnterHighScore(), ScriptEnded);
  EXPECT_EQ(NameOf(Entry(ReadFileBytes("his.dat"), 1)), "Q]]]]]]");
  EXPECT_EQ(FilesIn(dir_.Path()), std::vector<std::string>{"his.dat"});
}

TEST_F(HighScoreTest, LeavingTheTableTakesOneCodeOnly) {
  WriteFileBytes("his.dat", BlankHighScoreFile());
  LoadHighScores();
  QueueNamedKeys({"Up"});
  EnterHighScore();
  EXPECT_EQ(LastKey, 0);
  ASSERT_TRUE(KeyWaiting());
  EXPECT_EQ(GetKey(), 72) << "the scan code waits for the title";
}

TEST_F(HighScoreTest, TheNameIsDrawnAsTyped) {
  struct Case {
    Keys keys;
    const char* shown;
  } cases[] = {
      // G is the one letter with ink in its eighth column, so the erased
      // cell must be exactly the last one, not a pixel more or less.
      {{"a", "g", "g", "Backspace", "d"}, "AGD"},
      {{"a", "b", "c", "d", "e", "f", "g", "h"}, "ABCDEFG"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    HeadlessReset();
    SetVideoMode(GraphicsMode);
    WriteFileBytes("his.dat", BlankHighScoreFile());
    LoadHighScores();
    Score = 1;
    TextCursor.Colour = 9;  // left by the game screen
    for (int i = 0; i < ScreenBytes; ++i) Framebuffer[i] = 33;
    QueueNamedKeys(c.keys);  // stops in the middle of the entry
    EXPECT_THROW(EnterHighScore(), ScriptEnded);
    std::vector<uint8_t> expected(ScreenBytes, 0);
    RenderText(expected, 80, 60, 9, "ENTER]YOUR]NAME");
    RenderText(expected, 120, 100, 9, c.shown);
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), Framebuffer));
    RecordFileClose(HighScoreFile);
  }
}

TEST_F(HighScoreTest, TheTableScreen) {
  Bytes table = BlankHighScoreFile();
  const uint8_t first[Rec] = {7, 'A', 'B', 'a', 0, '[', ']', 'Z', 0xD2, 0x04, 0, 0, 12, 5, 0x2C, 0x01, 7};
  std::copy(first, first + Rec, table.begin());
  table[8 * Rec + 8] = 0xFB;  // entry 9 holds -5
  table[8 * Rec + 9] = table[8 * Rec + 10] = table[8 * Rec + 11] = 0xFF;
  WriteFileBytes("his.dat", table);
  LoadHighScores();

  BackgroundStyle = 4;
  DrawBackground();
  std::vector<uint8_t> style4(Framebuffer, Framebuffer + ScreenBytes);
  BackgroundStyle = 7;
  std::fill(Framebuffer, Framebuffer + ScreenBytes, 200);
  ShowHighScores();

  EXPECT_EQ(BackgroundStyle, 7);
  EXPECT_FALSE(KeyWaiting());
  for (int y = 0; y < 200; ++y)
    for (int x = 300; x < 320; ++x) ASSERT_EQ(Pixel(x, y), style4[size_t(y * 320 + x)]) << x << "," << y;

  // The header in 56, the letters of the names in 11, over the background.
  std::vector<uint8_t> letters = style4;
  RenderText(letters, 10, 5, 56, "NAME]]]SCORE]]]]TIME]]]LINES]]LEVEL");
  for (int k : {1, 2, 5, 7}) RenderText(letters, 8 * k - 3, 18, 11, std::string(1, char(first[k])));
  for (int y = 6; y <= 15; ++y)
    for (int x = 19; x <= 298; ++x) ASSERT_EQ(Pixel(x, y), letters[size_t(y * 320 + x)]) << "header " << x << "," << y;
  // Name bytes outside the font ("a", 0) leave blank cells.
  for (int y = 19; y <= 28; ++y)
    for (int x = 14; x <= 69; ++x) ASSERT_EQ(Pixel(x, y), letters[size_t(y * 320 + x)]) << "name " << x << "," << y;

  for (int i = 1; i <= 9; ++i) ExpectDigitCell(char('0' + i), 0, 18 * i);
  EXPECT_TRUE(AllColour(1, 181, 8, 188, 0)) << "entry 10 has a blank place cell";

  const struct {
    char ch;
    int x;
  } row1[] = {{'1', 78},  {'2', 86},  {'3', 94},  {'4', 102}, {'1', 143}, {'2', 151},
              {'0', 163}, {'5', 171}, {'3', 218}, {'0', 226}, {'0', 234}, {'7', 268}};
  for (const auto& d : row1) ExpectDigitCell(d.ch, d.x, 18);
  ExpectDigitCell('-', 78, 162);
  ExpectDigitCell('5', 86, 162);
  ExpectDigitCell('0', 163, 36);
  ExpectDigitCell('0', 171, 36);
}

// Start-up: a table that cannot be read ends the program before the window.
class HighScoreStartUpTest : public HighScoreTest {
 protected:
  void SetUp() override {
    HighScoreTest::SetUp();
    SetVideoMode(TextMode);
  }
};

TEST_F(HighScoreStartUpTest, AnUnreadableTableEndsTheProgramWithItsErrorNumber) {
  enum Setup { Missing, Short, Directory, DanglingLink, LinkLoop };
  char full[4096];
  ASSERT_NE(realpath(dir_.Path().c_str(), full), nullptr);
  const std::string folder = full;
  const std::string name = folder + "/his.dat";
  struct Case {
    Setup setup;
    int code;
    std::string advice;  // in the report's second line, after the full name
  } cases[] = {
      {Missing, 2, ": no such file"},
      {Short, 100, ": shorter than the 170 bytes of a table. Move it away and start again"},
      {Directory, 5, ": no plain file"},
      // A table kept on a drive that is not mounted: the link leads nowhere.
      {DanglingLink, 2, " is a link to " + folder + "/drive/his.dat, which does not exist: is its drive mounted?"},
      {LinkLoop, 3,
       ": its links go round in a loop (" + name + " -> " + folder + "/other.dat -> " + name +
           "). Make one of them lead to the table."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    std::filesystem::remove_all("his.dat");
    std::filesystem::remove_all("other.dat");
    if (c.setup == Short) WriteFileBytes("his.dat", Fixture("short.dat"));
    if (c.setup == Directory) std::filesystem::create_directory("his.dat");
    if (c.setup == DanglingLink) std::filesystem::create_symlink("drive/his.dat", "his.dat");
    if (c.setup == LinkLoop) {
      std::filesystem::create_symlink("other.dat", "his.dat");
      std::filesystem::create_symlink(folder + "/his.dat", "other.dat");
    }
    testing::internal::CaptureStderr();
    int code = -1;
    try {
      LoadHighScores();
    } catch (const ProgramEnded& e) {
      code = e.Code;
    }
    std::string report = testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, c.code);
    EXPECT_NE(report.find("error " + std::to_string(c.code)), std::string::npos) << report;
    EXPECT_NE(report.find("\n" + name + c.advice), std::string::npos) << report;
    EXPECT_EQ(HeadlessVideoMode(), TextMode);
    // A link stays as it was: no blank table is made through it.
    if (c.setup == DanglingLink) {
      EXPECT_TRUE(std::filesystem::is_symlink("his.dat"));
      EXPECT_FALSE(std::filesystem::exists("drive"));
    }
    // The same report for a player who started the game from a desktop.
    ASSERT_EQ(HeadlessErrorMessages().size(), 1u);
    EXPECT_EQ(HeadlessErrorMessages()[0].Text + "\n", report);
    HeadlessReset();
  }
}

// Runs part of a test in a child process and returns its exit code.
template <typename Body>
int InChild(Body body) {
  fflush(nullptr);
  pid_t pid = fork();
  if (pid == 0) {
    int code = 0;
    try {
      body();
    } catch (const ProgramEnded& e) {
      code = e.Code;
    } catch (...) {
      code = 250;
    }
    _exit(code);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

TEST_F(HighScoreStartUpTest, AReadOnlyTableEndsTheProgramWithFive) {
  WriteFileBytes("his.dat", BlankHighScoreFile());
  ASSERT_EQ(chmod("his.dat", 0444), 0);
  ASSERT_EQ(chmod(dir_.Path().c_str(), 0755), 0);
  int code = InChild([] {
    // Root may write anything; take its rights away first.
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(251);
    LoadHighScores();
  });
  EXPECT_EQ(code, 5);
}

TEST_F(HighScoreStartUpTest, TheWholeProgramStopsWithoutATable) {
  std::string script = dir_.File("run.txt");
  WriteFileBytes(script, Bytes{'k', 'e', 'y', ' ', 'a', '\n'});
  CommandResult r = RunCommand("cd '" + dir_.Path() + "' && " + ProgramCommand(ScriptRunner()) + " run.txt");
  EXPECT_EQ(r.Code, 2);
  EXPECT_NE(r.Output.find("error 2"), std::string::npos) << r.Output;
}

TEST_F(HighScoreTest, AFailedSaveEndsWithItsErrorAndKeepsTheOldTable) {
  // Both ways a save goes: renamed over the old file, and in place (a second
  // hard link keeps the file from being replaced).
  for (bool inPlace : {false, true}) {
    SCOPED_TRACE(inPlace ? "in place" : "renamed");
    std::filesystem::remove("his.dat");
    std::filesystem::remove("twin.dat");
    const Bytes old = Fixture("ranked.dat");
    WriteFileBytes("his.dat", old);
    if (inPlace) {
      ASSERT_EQ(link("his.dat", "twin.dat"), 0);
    }
    int code = InChild([] {
      // Room for fewer bytes than the table needs.
      struct rlimit limit = {100, 100};
      if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(252);
      LoadHighScores();
      Score = 5000;
      QueueNamedKeys({"a", "Enter", "Space"});
      EnterHighScore();
    });
    EXPECT_EQ(code, 101);
    EXPECT_EQ(ReadFileBytes("his.dat"), old);
    std::vector<std::string> files = FilesIn(dir_.Path());
    std::sort(files.begin(), files.end());
    const std::vector<std::string> expected =
        inPlace ? std::vector<std::string>{"his.dat", "twin.dat"} : std::vector<std::string>{"his.dat"};
    EXPECT_EQ(files, expected);
  }
}

TEST_F(HighScoreTest, AFailureInTheGraphicsModeGivesTheScreenBack) {
  SavedVideoMode = TextMode;
  testing::internal::CaptureStderr();
  int code = -1;
  try {
    CheckHighScoreIo(IoWriteError, "EnterHighScore");
  } catch (const ProgramEnded& e) {
    code = e.Code;
  }
  std::string report = testing::internal::GetCapturedStderr();
  EXPECT_EQ(code, 101);
  EXPECT_EQ(HeadlessVideoMode(), TextMode);
  EXPECT_NE(report.find("101"), std::string::npos);

  CheckHighScoreIo(IoOk, "EnterHighScore");  // success goes on
}

}  // namespace
