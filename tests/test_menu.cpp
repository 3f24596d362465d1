// The options menu: its keys, its settings, its screens and what it leaves
// for the game.
#include <string>
#include <unistd.h>
#include <vector>

#include "data/fonts.h"
#include "data/tiles.h"
#include "display/backgrounds.h"
#include "display/palette.h"
#include "display/text.h"
#include "frontend/controls.h"
#include "frontend/game_over.h"
#include "frontend/high_scores.h"
#include "frontend/menu.h"
#include "game/counters.h"
#include "game/landing.h"
#include "game/playfield.h"
#include "game/items.h"
#include "game/game_loop.h"
#include "support.h"

namespace {

using Keys = std::vector<std::string>;
using Screen = std::vector<uint8_t>;

// A copy, so it keeps its picture while later drawing changes the framebuffer.
Screen Snapshot() { return Screen(Framebuffer, Framebuffer + ScreenBytes); }

// Draws the style on a cleared screen, then restores the chosen style and clears the screen again.
// Whatever was on the screen is lost, so tests call it before they run the menu.
Screen BackgroundOf(int16_t style) {
  int16_t chosen = BackgroundStyle;
  ClearScreen();
  BackgroundStyle = style;
  DrawBackground();
  BackgroundStyle = chosen;
  Screen s = Snapshot();
  ClearScreen();
  return s;
}

// Columns from..319 show the background: from 240 on the menu holds
// nothing else, from 300 on the high-score table neither.
bool RightSideShows(const Screen& background, int from = 240) {
  for (int y = 0; y < 200; ++y)
    for (int x = from; x < 320; ++x)
      if (Pixel(x, y) != background[size_t(y * 320 + x)]) return false;
  return true;
}

// Builds the expected picture from the font itself, without the drawing code under test.
// Characters count from 1, so the first starts 8 pixels right of x: text at x = 30 begins at
// column 39. The font starts at 'A' (65), so strings use ']' between words, a space having no
// glyph. Unset pixels leave what is under them.
void RenderText(Screen& screen, int x, int y, uint8_t colour, const std::string& s) {
  for (size_t i = 1; i <= s.size(); ++i) {
    int code = uint8_t(s[i - 1]);
    for (int r = 1; r <= 10; ++r)
      for (int c = 1; c <= 8; ++c)
        if (LetterFont[code - 65][r - 1][c - 1]) screen[size_t((y + r) * 320 + x + 8 * int(i) + c)] = colour;
  }
}

// A digit cell anchored at (x, y); ':' is blank.
void RenderDigit(Screen& screen, char ch, int x, int y) {
  // Unlike letters, digits are opaque: unset pixels become 0. ':' follows '9' in ASCII, so it
  // selects entry 10 of the font.
  for (int r = 1; r <= 8; ++r)
    for (int c = 1; c <= 8; ++c) screen[size_t((y + r) * 320 + x + c)] = DigitFont[ch - '0'][r - 1][c - 1] ? 11 : 0;
}

class MenuTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    // The menu loops until START or EXIT. The limit of 60000 ms of headless time ends a run whose
    // keys lead to neither, by throwing ScriptEnded.
    HeadlessSetLimit(60000);
    BlockStyle = 11;
    // Different from BlockStyle, so that a check of the two being equal shows that the menu copied
    // the style.
    TileStyle = 0;
    BackgroundStyle = 3;  // drawn the same every time
    Level = 0;
    QuitRequested = 0;
    GameOver = 0;
    LastKey = 0;
  }

  // True when the menu returned (START); false when the keys ran out in it.
  bool RunMenu(const Keys& keys) {
    QueueNamedKeys(keys);
    try {
      RunOptionsMenu();
      return true;
    } catch (const ScriptEnded&) {
      return false;
    }
  }
};

TEST_F(MenuTest, KeysMoveThePointerAndStepTheSettings) {
  // The pointer's y is 25 for START and 20 more for each entry, up to 145 for EXIT. Entries and
  // values wrap: block styles 0..21, background styles 0..30, levels 0..14. Capital H, P, K and M
  // have the same codes (72, 80, 75, 77) as the second byte of Up, Down, Left and Right, so they
  // act as those keys.
  struct Case {
    const char* what;
    int16_t block, background, level;
    Keys keys;
    uint8_t pointer;
    int16_t blockAfter, backgroundAfter, levelAfter;
    bool started;
  } cases[] = {
      {"Up on START goes to EXIT", 11, 3, 0, {"Up"}, 145, 11, 3, 0, false},
      {"Down on EXIT comes back to START", 11, 3, 0, {"Up", "Down"}, 25, 11, 3, 0, false},
      {"Down walks every entry", 11, 3, 0, {"Down", "Down", "Down", "Down", "Down", "Down"}, 145, 11, 3, 0, false},
      {"Left on block style 0", 0, 3, 0, {"Down", "Left"}, 45, 21, 3, 0, false},
      {"Right on block style 21", 21, 3, 0, {"Down", "Right"}, 45, 0, 3, 0, false},
      {"Enter on block style steps up", 11, 3, 0, {"Down", "Enter", "Enter"}, 45, 13, 3, 0, false},
      {"Left on background style 0", 11, 0, 0, {"Down", "Down", "Left"}, 65, 11, 30, 0, false},
      {"Right on background style 30", 11, 30, 0, {"Down", "Down", "Right"}, 65, 11, 0, 0, false},
      {"Left on start level 0", 11, 3, 0, {"Down", "Down", "Down", "Left"}, 85, 11, 3, 14, false},
      {"Right on start level 14", 11, 3, 14, {"Down", "Down", "Down", "Right"}, 85, 11, 3, 0, false},
      {"Left and Right on START do nothing", 11, 3, 0, {"Left", "Right", "Left"}, 25, 11, 3, 0, false},
      {"capital P moves down", 11, 3, 0, {"P"}, 45, 11, 3, 0, false},
      {"capital H moves up", 11, 3, 0, {"H"}, 145, 11, 3, 0, false},
      {"capitals K and M step", 11, 3, 0, {"P", "K", "K", "M"}, 45, 10, 3, 0, false},
      {"small letters do nothing", 11, 3, 0, {"p", "h", "x", "Space"}, 25, 11, 3, 0, false},
      {"S moves nothing", 11, 3, 0, {"Down", "S", "s", "Right"}, 45, 12, 3, 0, false},
      {"the level of the last game is offered", 11, 3, 6, {}, 25, 11, 3, 6, false},
      {"start level 15 at entry becomes 14", 11, 3, 15, {}, 25, 11, 3, 14, false},
      {"a level far past 14 becomes 14", 11, 3, 23, {"Down", "Down", "Down", "Right"}, 85, 11, 3, 0, false},
      {"a level below 0 becomes 0", 11, 3, -3, {}, 25, 11, 3, 0, false},
      {"Enter on START starts", 11, 3, 0, {"Enter"}, 25, 11, 3, 0, true},
      {"start after changes", 11, 3, 0, {"Down", "Right", "Up", "Enter"}, 25, 12, 3, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The reset comes first, so that the clock, keys and limit of the last case are gone before
    // this case sets its own.
    HeadlessReset();
    SetVideoMode(GraphicsMode);
    HeadlessSetLimit(60000);
    BlockStyle = c.block;
    BackgroundStyle = c.background;
    Level = c.level;
    EXPECT_EQ(RunMenu(c.keys), c.started);
    EXPECT_EQ(MenuPointerY, c.pointer);
    EXPECT_EQ(BlockStyle, c.blockAfter);
    // The pieces' tile style must follow the chosen block style, also where the style was never
    // stepped.
    EXPECT_EQ(TileStyle, c.blockAfter);
    EXPECT_EQ(BackgroundStyle, c.backgroundAfter);
    EXPECT_EQ(Level, c.levelAfter);
  }
}

TEST_F(MenuTest, KeysTypedBeforeTheMenuAreDropped) {
  // The title took the leading 0 of an Up; its scan code and two more keys wait.
  HeadlessQueueKey(0, 0, 72);
  HeadlessQueueKey(0, 0, 80);
  HeadlessQueueKey(0, 13, 28);
  // An extended key is read as two bytes, 0 and then the scan code. This takes the 0 and leaves 72
  // as the next byte.
  ASSERT_EQ(GetKey(), 0);
  // If the waiting bytes were read, 72 would move up to EXIT, Down would come back to START and
  // Enter would start the game. The pointer would be at 25 in that case too, so it is the false
  // result that shows the keys were dropped.
  EXPECT_FALSE(RunMenu({}));
  EXPECT_EQ(MenuPointerY, 25);
}

TEST_F(MenuTest, EveryKeyWaitsForAtLeastOnePaletteTurn) {
  // Three keys at once: the first found after four 30 ms waits, the others
  // after one wait each.
  for (int scan : {80, 72}) HeadlessQueueKey(100000, 0, uint8_t(scan));
  HeadlessQueueKey(100000, 13, 28);
  RunOptionsMenu();
  // Waits end at 30, 60, 90 and 120 ms; the one at 120 finds the first key. The other two keys are
  // taken at 150 and 180 ms.
  EXPECT_EQ(HeadlessNow(), 180000);
  EXPECT_EQ(LastKey, 13);

  uint8_t r[256], g[256], b[256];
  // Read before the video mode is set again, as that puts the default palette back. The six waits
  // of the menu must equal six turns made by hand from the default.
  for (int i = 0; i < 256; ++i) GetPaletteColor(uint8_t(i), r[i], g[i], b[i]);
  SetVideoMode(GraphicsMode);  // the default palette again
  for (int n = 0; n < 6; ++n) CyclePalette();
  for (int i = 86; i <= 99; ++i) {
    uint8_t er, eg, eb;
    GetPaletteColor(uint8_t(i), er, eg, eb);
    EXPECT_EQ(r[i], er) << i;
    EXPECT_EQ(g[i], eg) << i;
    EXPECT_EQ(b[i], eb) << i;
  }
}

TEST_F(MenuTest, TheEntryResetsTheGameAndKeepsTheWalls) {
  for (int k = 0; k < 7; ++k) PieceCounts[k] = int16_t(k + 3);
  // Fills walls, floor and well alike, so the check below can tell the cells the menu clears from
  // those it must leave.
  for (int c = 0; c <= 12; ++c)
    for (int r = 0; r <= 20; ++r) Playfield[c][r] = 1;
  LoseShown = 1;
  GameOver = 1;
  Score = 123456;
  LinesCleared = 77;
  PlayTime = {12, 34};
  TileStyle = BombTile;  // left by a lost game
  BlockStyle = 6;
  ShownSpecial = SpecialBomb;

  ASSERT_TRUE(RunMenu({"Enter"}));
  for (int k = 0; k < 7; ++k) EXPECT_EQ(PieceCounts[k], 0);
  for (int c = 0; c <= 12; ++c)
    for (int r = 0; r <= 20; ++r) {
      bool well = c >= 1 && c <= 10 && r <= 18;
      ASSERT_EQ(Playfield[c][r], well ? 0 : 1) << c << "," << r;
    }
  EXPECT_EQ(LoseShown, 0);
  EXPECT_EQ(GameOver, 0);
  EXPECT_EQ(Score, 0);
  EXPECT_EQ(LinesCleared, 0);
  EXPECT_EQ(PlayTime.Minutes, 0);
  EXPECT_EQ(PlayTime.Seconds, 0);
  EXPECT_EQ(TileStyle, 6);
  EXPECT_EQ(ShownSpecial, 0);
  EXPECT_EQ(LastKey, 13);
}

TEST_F(MenuTest, TheStartLevelSetsSpeedAndLevelTime) {
  // Each level takes 2 from the speed setting and 20 seconds from the level time, and the fall
  // delay is half the speed. Level 7: 30 - 14 = 16, delay 8, and 5:00 less 140 seconds is 2:40.
  const struct {
    int16_t speed, fall, minutes, seconds;
  } expected[15] = {
      {30, 15, 5, 0},  {28, 14, 4, 40}, {26, 13, 4, 20}, {24, 12, 4, 0}, {22, 11, 3, 40},
      {20, 10, 3, 20}, {18, 9, 3, 0},   {16, 8, 2, 40},  {14, 7, 2, 20}, {12, 6, 2, 0},
      {10, 5, 1, 40},  {8, 4, 1, 20},   {6, 3, 1, 0},    {4, 2, 0, 40},  {2, 1, 0, 20},
  };
  for (int16_t level = 0; level <= 14; ++level) {
    SCOPED_TRACE(level);
    HeadlessReset();
    SetVideoMode(GraphicsMode);
    Level = level;
    ASSERT_TRUE(RunMenu({"Enter"}));
    EXPECT_EQ(Level, level);
    EXPECT_EQ(SpeedSetting, expected[level].speed);
    EXPECT_EQ(FallDelay, expected[level].fall);
    EXPECT_EQ(LevelTime.Minutes, expected[level].minutes);
    EXPECT_EQ(LevelTime.Seconds, expected[level].seconds);
  }
}

TEST_F(MenuTest, ThePanelValuesAndPreview) {
  // Numbers are expected from the left, with ':' as the blank second cell, so 7 is "7:". In the
  // last case the block style goes from 11 down four to 7 and the background from 3 up seven to
  // 10.
  struct Case {
    Keys keys;
    int16_t block;
    const char *blockDigits, *levelDigits, *backgroundDigits;
    uint8_t pointer;
  } cases[] = {
      {{}, 11, "11", "7:", "3:", 25},
      {{"Down", "Right"}, 12, "12", "7:", "3:", 45},
      {{"Down", "Left", "Left", "Left", "Left", "Down", "Right", "Right", "Right", "Right", "Right", "Right", "Right"},
       7,
       "7:",
       "7:",
       "10",
       65},
  };
  const Screen background = BackgroundOf(3);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.block);
    HeadlessReset();
    SetVideoMode(GraphicsMode);
    HeadlessSetLimit(60000);
    BlockStyle = 11;
    BackgroundStyle = 3;
    Level = 7;
    // Fills the screen with a colour first, so that a part the menu fails to paint shows up as a
    // difference.
    std::fill(Framebuffer, Framebuffer + ScreenBytes, 200);
    EXPECT_FALSE(RunMenu(c.keys));

    // Style 3 is right for the last case as well, though its chosen style ends at 10: stepping the
    // setting does not redraw the background.
    EXPECT_TRUE(RightSideShows(background));
    // The panel is expected to be black under its text, so the picture starts as zeros. Digits go
    // on after the labels, one pixel row lower.
    Screen panel(ScreenBytes, 0);
    const struct {
      int y;
      const char* text;
    } entries[] = {{25, "START"},        {45, "BLOCKS]STYLE["},   {65, "BACKGROUND]STYLE["},
                   {85, "START]LEVEL["}, {105, "SEE]HIGHSCORES"}, {125, "CONTROLS"},
                   {145, "EXIT"}};
    for (const auto& e : entries) RenderText(panel, 30, e.y, 9, e.text);
    RenderText(panel, 20, c.pointer, 11, "\\");
    for (int k = 1; k <= 2; ++k) {
      RenderDigit(panel, c.backgroundDigits[k - 1], 8 * k + 170, 66);
      RenderDigit(panel, c.levelDigits[k - 1], 8 * k + 130, 86);
      RenderDigit(panel, c.blockDigits[k - 1], 8 * k + 135, 46);
    }
    for (int y = 20; y <= 165; ++y)
      for (int x = 20; x <= 200; ++x) ASSERT_EQ(Pixel(x, y), panel[size_t(y * 320 + x)]) << x << "," << y;

    // The hint lies outside the black panel, directly on the background. Its 25 characters from x
    // = 30 cover columns 39..238, the range compared here.
    Screen hint = background;
    RenderText(hint, 30, 175, 9, "PRESS]S]TO]SEE]BACKGROUND");
    for (int y = 176; y <= 185; ++y)
      for (int x = 39; x <= 238; ++x) ASSERT_EQ(Pixel(x, y), hint[size_t(y * 320 + x)]) << x << "," << y;

    // Ten tiles, the 0 pixels too, each four colours on from the last.
    for (int t = 0; t <= 9; ++t)
      for (int r = 1; r <= 10; ++r)
        for (int col = 1; col <= 10; ++col)
          ASSERT_EQ(Pixel(220 + col, 15 * t + 20 + r), uint8_t(TilePixel(c.block, r, col) + 4 * t))
              << "tile " << t << " pixel " << col << "," << r;
  }
}

TEST_F(MenuTest, OnlySShowsANewBackground) {
  const Screen style3 = BackgroundOf(3);
  const Screen style4 = BackgroundOf(4);
  EXPECT_FALSE(RunMenu({"Down", "Down", "Right"}));
  EXPECT_EQ(BackgroundStyle, 4);
  // The setting is already 4 while the screen still shows style 3.
  EXPECT_TRUE(RightSideShows(style3));

  for (const char* s : {"s", "S"}) {
    SCOPED_TRACE(s);
    HeadlessReset();
    SetVideoMode(GraphicsMode);
    HeadlessSetLimit(60000);
    BackgroundStyle = 3;
    EXPECT_FALSE(RunMenu({"Down", "Down", "Right", s}));
    EXPECT_TRUE(RightSideShows(style4));
  }
}

TEST_F(MenuTest, SubScreensShowAndComeBackToTheMenu) {
  // The table has a background of its own, style 4, whatever style is chosen. That is why the
  // chosen style is 3 here and is checked to be 3 again afterwards.
  const Screen tableBackground = BackgroundOf(4);
  struct Case {
    const char* what;
    Keys keys;
    bool table;  // else the controls page
  } shown[] = {
      {"Enter on SEE HIGHSCORES", {"Down", "Down", "Down", "Down", "Enter"}, true},
      {"Left on SEE HIGHSCORES", {"Down", "Down", "Down", "Down", "Left"}, true},
      {"Right on CONTROLS", {"Up", "Up", "Right"}, false},
  };
  for (const Case& c : shown) {
    SCOPED_TRACE(c.what);
    HeadlessReset();
    SetVideoMode(GraphicsMode);
    HeadlessSetLimit(60000);
    BackgroundStyle = 3;
    EXPECT_FALSE(RunMenu(c.keys));
    EXPECT_EQ(BackgroundStyle, 3);
    if (c.table) {
      EXPECT_TRUE(RightSideShows(tableBackground, 300));
    } else {
      // The keys ran out on the controls page, so its picture is still on the screen. Showing the
      // page directly must give the same one; the key queued just ahead lets that call return.
      Screen page = Snapshot();
      HeadlessQueueKey(HeadlessNow() + 1000, 'x', 0);
      ShowControls();
      EXPECT_EQ(page, Snapshot());
    }
  }

  // Leaving a sub-screen, even with an extended key, gives the menu back
  // with the pointer where it was and the key not seen by the menu.
  struct Return {
    const char* what;
    // The plain keys reach the same entry without opening its screen. Their pointer and picture
    // are the reference for the run that goes in and comes back.
    Keys keys, plain;
  } returns[] = {
      {"table left with Up", {"Down", "Down", "Down", "Down", "Enter", "Up"}, {"Down", "Down", "Down", "Down"}},
      {"table left with a letter", {"Down", "Down", "Down", "Down", "Right", "q"}, {"Down", "Down", "Down", "Down"}},
      {"controls left with Down", {"Up", "Up", "Enter", "Down"}, {"Up", "Up"}},
      {"controls left with Enter", {"Up", "Up", "Left", "Enter"}, {"Up", "Up"}},
  };
  for (const Return& c : returns) {
    SCOPED_TRACE(c.what);
    HeadlessReset();
    SetVideoMode(GraphicsMode);
    HeadlessSetLimit(60000);
    BackgroundStyle = 3;
    EXPECT_FALSE(RunMenu(c.plain));
    const uint8_t pointer = MenuPointerY;
    const Screen menu = Snapshot();

    HeadlessReset();
    SetVideoMode(GraphicsMode);
    HeadlessSetLimit(60000);
    BackgroundStyle = 3;
    EXPECT_FALSE(RunMenu(c.keys));
    // Both bytes of an extended key must be taken by the sub-screen. A 72 left over from Up would
    // be read by the menu as H and move the pointer.
    EXPECT_EQ(MenuPointerY, pointer);
    EXPECT_EQ(Snapshot(), menu);
  }
}

TEST_F(MenuTest, ExitEndsTheProgramWithOne) {
  for (const char* key : {"Enter", "Left", "Right"}) {
    SCOPED_TRACE(key);
    HeadlessReset();
    SetVideoMode(GraphicsMode);
    HeadlessSetLimit(60000);
    QuitRequested = 0;
    int code = -1;
    QueueNamedKeys({"Up", key});
    try {
      RunOptionsMenu();
    } catch (const ProgramEnded& e) {
      code = e.Code;
    }
    EXPECT_EQ(code, 1);
    EXPECT_EQ(QuitRequested, 1);
  }
}

// The choices the menu is left with, by START or by EXIT, are kept where
// the platform keeps them (here a state file the test names), and the next
// run's start takes them in place of the first values; without a state
// file the headless platform keeps nothing.
TEST_F(MenuTest, TheChoicesLeftAreTakenBackAtTheNextStart) {
  TempDir dir;
  const std::string state = dir.File("blockwell.state");
  auto kept = [&] {
    const std::vector<uint8_t> bytes = ReadFileBytes(state);
    return std::string(bytes.begin(), bytes.end());
  };
  HeadlessSetStateFile(state);
  // START with block style 12, background style 4, start level 2.
  ASSERT_TRUE(RunMenu({"Down", "Right", "Down", "Right", "Down", "Right", "Right", "Up", "Up", "Up", "Enter"}));
  EXPECT_NE(kept().find("block_style = 12\nbackground_style = 4\nstart_level = 2\n"), std::string::npos) << kept();

  BlockStyle = 11;
  BackgroundStyle = 2;
  Level = 0;
  RecallMenuChoicesAtStart();
  EXPECT_EQ(BlockStyle, 12);
  EXPECT_EQ(BackgroundStyle, 4);
  EXPECT_EQ(Level, 2);

  // EXIT keeps them too.
  QuitRequested = 0;
  QueueNamedKeys({"Down", "Left", "Up", "Up", "Enter"});
  EXPECT_THROW(RunOptionsMenu(), ProgramEnded);
  EXPECT_NE(kept().find("block_style = 11\n"), std::string::npos) << kept();

  // Numbers the menu cannot leave are not the game's: the first values
  // stand, and a line says so (a damaged file has the platform's line).
  const struct {
    const char* Text;
    const char* Said;
  } refused[] = {
      {"block_style = 22\nbackground_style = 4\nstart_level = 2\n",
       "(block style 22, background style 4, start level 2)"},
      {"block_style = 1\nbackground_style = -1\nstart_level = 2\n",
       "(block style 1, background style -1, start level 2)"},
      {"block_style = 1\nbackground_style = 4\nstart_level = 15\n",
       "(block style 1, background style 4, start level 15)"},
      {"block_style = 1\n", "is damaged"},
  };
  for (const auto& c : refused) {
    const char* text = c.Text;
    WriteFileBytes(state, std::vector<uint8_t>(text, text + std::string(text).size()));
    BlockStyle = 11;
    BackgroundStyle = 2;
    Level = 0;
    testing::internal::CaptureStderr();
    RecallMenuChoicesAtStart();
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find(c.Said), std::string::npos) << text << said;
    EXPECT_EQ(said.find('\n'), said.size() - 1) << "one line: " << said;
    EXPECT_EQ(BlockStyle, 11) << text;
    EXPECT_EQ(BackgroundStyle, 2) << text;
    EXPECT_EQ(Level, 0) << text;
  }

  // Without a state file nothing is taken back, and nothing is written.
  HeadlessReset();
  SetVideoMode(GraphicsMode);
  unlink(state.c_str());
  RecallMenuChoicesAtStart();
  EXPECT_EQ(BlockStyle, 11);
  ASSERT_TRUE(RunMenu({"Down", "Right", "Up", "Enter"}));
  EXPECT_NE(access(state.c_str(), F_OK), 0);
}

TEST_F(MenuTest, TheProgramLeavesThroughExit) {
  TempDir dir;
  WriteFileBytes(dir.File("his.dat"), BlankHighScoreFile());
  // Keys typed while the title is still up would be dropped by the menu.
  std::string script = "key Space\nwait 3000\nkey Up\nwait 100\nkey Enter\n";
  WriteFileBytes(dir.File("exit.txt"), std::vector<uint8_t>(script.begin(), script.end()));
  // Runs the program as a process of its own inside the temporary directory, where it finds the
  // script and his.dat. The exit code is therefore the real one, not a caught ProgramEnded.
  CommandResult r = RunCommand("cd '" + dir.Path() + "' && " + ProgramCommand(ScriptRunner()) + " exit.txt");
  EXPECT_EQ(r.Code, 1) << r.Output;
  EXPECT_EQ(ReadFileBytes(dir.File("his.dat")), BlankHighScoreFile());
}

TEST_F(MenuTest, AGameGoesRoundToTheTitleAndTheMenuAgain) {
  // Title, menu (start level 14), a game lost within a minute, the table
  // saved and shown, the title again, the menu again, EXIT. A lost game may
  // first wait for the key that ends its level time, so one more key than a
  // top-out needs is typed; the menu ignores it.
  TempDir dir;
  WriteFileBytes(dir.File("his.dat"), ReadFileBytes(SourceDir() + "/tests/fixtures/high_scores/long.dat"));
  // Three Downs reach START LEVEL, Left wraps it from 0 to 14, and three Ups return to START.
  // Level 14 allows 20 seconds, so the game is over well within the 60 second wait. The last Up
  // and Enter choose EXIT in the second menu.
  std::string script =
      "key Space\nwait 3000\n"
      "key Down\nkey Down\nkey Down\nkey Left\nkey Up\nkey Up\nkey Up\nkey Enter\n"
      "wait 60000\nkey x\nwait 5000\nkey x\nwait 5000\nkey x\nwait 5000\nkey x\nwait 5000\n"
      "key Up\nwait 100\nkey Enter\n";
  WriteFileBytes(dir.File("cycle.txt"), std::vector<uint8_t>(script.begin(), script.end()));
  CommandResult r = RunCommand("cd '" + dir.Path() + "' && " + ProgramCommand(ScriptRunner()) + " cycle.txt");
  // The code of EXIT, so the run did get round to the second menu and was not ended by the script
  // running out.
  EXPECT_EQ(r.Code, 1) << r.Output;
  // Saved after the game: the bytes past the table are gone.
  EXPECT_EQ(ReadFileBytes(dir.File("his.dat")), BlankHighScoreFile());
}

}  // namespace
