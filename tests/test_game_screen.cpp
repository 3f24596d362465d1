// The game screen as it stands when the game begins, area by area.
#include <algorithm>
#include <vector>

#include "data/shapes.h"
#include "fixtures/game/game_fixture.h"
#include "game/scoring.h"
#include "support.h"

namespace {

struct Rect {
  int X1, Y1, X2, Y2;
  bool Holds(int x, int y) const { return x >= X1 && x <= X2 && y >= Y1 && y <= Y2; }
};

// Everything that is not background.
// clang-format off
const Rect Areas[] = {
    {101, 0, 200, 190},  // well inside
    {91, 0, 100, 190},   {201, 0, 210, 190},  // walls
    {91, 191, 210, 199},                      // floor
    {14, 15, 76, 21},    {14, 75, 76, 81},    // NEXT bars
    {18, 22, 72, 74},                         // NEXT sides and inside
    {30, 2, 63, 11},                          // NEXT label glyph cells
    {47, 87, 77, 188},                        // counter fields (and between them)
    {213, 2, 316, 181},                       // panel stripe with its fields
};
// clang-format on

class GameScreenTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    NewGame();
    // The background alone, drawn from the same seed the screen will use.
    SeedRandomFromClock();
    DrawBackground();
    background_.assign(Framebuffer, Framebuffer + ScreenBytes);
    backgroundUs_ = HeadlessNow();
    NewGame();
    DrawGameScreen();
    screenUs_ = HeadlessNow();
  }

  uint8_t Background(int x, int y) const { return background_[size_t(y * 320 + x)]; }

  std::vector<uint8_t> background_;
  int64_t backgroundUs_ = 0, screenUs_ = 0;
};

// The mini pieces: which pixels are painted, and with which colour.
bool PreviewPixel(int x, int y, uint8_t& colour) {
  for (int k = 0; k <= 6; ++k) {
    const PreviewLayout& p = PiecePreviewLayout[k];
    for (int b = 1; b <= 4; ++b) {
      const CellOffset& o = PieceShapeTable[k][p.Rotation][b];
      int a = x - (p.X0 + 6 * o.Dx), bb = y - (p.Y0 + 6 * o.Dy);
      if (a >= 3 && a <= 8 && bb >= 3 && bb <= 8) {
        colour = CurrentTile[a][bb];  // tile rows along x: mirrored
        return true;
      }
    }
  }
  return false;
}

}  // namespace

TEST_F(GameScreenTest, AreasHoldTheirColoursAndTheRestIsTheBackground) {
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x) {
      uint8_t preview;
      if (PreviewPixel(x, y, preview)) {
        ASSERT_EQ(Pixel(x, y), preview) << "preview at " << x << "," << y;
        continue;
      }
      bool inArea = false;
      for (const Rect& r : Areas) inArea = inArea || r.Holds(x, y);
      bool counterField = false;
      for (const PreviewLayout& p : PiecePreviewLayout)
        counterField = counterField || Rect{47, p.CounterY, 77, p.CounterY + 9}.Holds(x, y);
      if (!inArea || (Rect{47, 87, 77, 188}.Holds(x, y) && !counterField)) {
        ASSERT_EQ(Pixel(x, y), Background(x, y)) << "background at " << x << "," << y;
      }
    }

  EXPECT_TRUE(AllColour(101, 0, 200, 190, 0)) << "well inside";
  EXPECT_TRUE(AllColour(91, 0, 100, 190, 10)) << "left wall";
  EXPECT_TRUE(AllColour(201, 0, 210, 190, 10)) << "right wall";
  EXPECT_TRUE(AllColour(91, 191, 210, 199, 10)) << "floor";
  EXPECT_TRUE(AllColour(14, 15, 76, 21, 10)) << "NEXT top bar";
  EXPECT_TRUE(AllColour(14, 75, 76, 81, 10)) << "NEXT bottom bar";
  EXPECT_TRUE(AllColour(18, 22, 24, 74, 10)) << "NEXT left side";
  EXPECT_TRUE(AllColour(66, 22, 72, 74, 10)) << "NEXT right side";
  EXPECT_TRUE(AllColour(25, 22, 65, 74, 0)) << "NEXT inside";
  for (int y = 2; y <= 11; ++y)
    for (int x = 30; x <= 63; ++x) {
      uint8_t p = Pixel(x, y);
      ASSERT_TRUE(p == Background(x, y) || p == 77 || p == 78 || p == 79) << x << "," << y;
    }
  EXPECT_GT(CountColour(30, 2, 63, 11, 79), 0) << "the top layer of NEXT";

  // The stripe: ten-pixel bands 20..29, the last four columns 30, labels in 9.
  const Rect black[] = {{271, 6, 303, 15},  {271, 26, 303, 35},   {271, 46, 303, 55},   {271, 66, 303, 75},
                        {271, 86, 303, 95}, {271, 106, 303, 115}, {225, 138, 303, 152}, {240, 160, 290, 170}};
  const Rect labels[] = {{219, 6, 266, 15},    {219, 26, 266, 35}, {219, 46, 266, 55},  {219, 66, 258, 75},
                         {219, 106, 258, 115}, {219, 86, 266, 95}, {239, 121, 294, 130}};
  for (int y = 2; y <= 181; ++y)
    for (int x = 213; x <= 316; ++x) {
      bool inBlack = false, inLabel = false;
      for (const Rect& r : black) inBlack = inBlack || r.Holds(x, y);
      for (const Rect& r : labels) inLabel = inLabel || r.Holds(x, y);
      if (inBlack) continue;
      uint8_t band = uint8_t(20 + (x - 213) / 10);
      ASSERT_TRUE(Pixel(x, y) == band || (inLabel && Pixel(x, y) == 9)) << x << "," << y;
    }
  EXPECT_TRUE(AllColour(213, 2, 222, 5, 20));
  EXPECT_TRUE(AllColour(313, 2, 316, 181, 30));
  EXPECT_EQ(CountColour(213, 2, 316, 181, 31), 0);
  for (const Rect& r : labels) EXPECT_GT(CountColour(r.X1, r.Y1, r.X2, r.Y2, 9), 0) << r.X1 << "," << r.Y1;

  // SCORE, LINES, TIME, LTIME and the countdown wait for their first value;
  // only the "[" marks lie inside them.
  EXPECT_TRUE(AllColour(271, 6, 303, 15, 0));
  EXPECT_TRUE(AllColour(271, 26, 303, 35, 0));
  for (int top : {66, 106}) {
    EXPECT_TRUE(AllColour(271, top, 278, top + 9, 0));
    EXPECT_TRUE(AllColour(287, top, 303, top + 9, 0));
    EXPECT_EQ(CountColour(279, top, 286, top + 9, 0) + CountColour(279, top, 286, top + 9, 9), 80);
  }
  EXPECT_TRUE(AllColour(240, 160, 258, 170, 0));
  EXPECT_TRUE(AllColour(267, 160, 290, 170, 0));
  EXPECT_GT(CountColour(259, 161, 266, 170, 9), 0);
  // LEVEL and SPEED show their values.
  EXPECT_FALSE(AllColour(271, 46, 303, 55, 0));
  EXPECT_FALSE(AllColour(271, 86, 303, 95, 0));

  // The counter fields: black, with a "0" in the first digit cell.
  for (const PreviewLayout& p : PiecePreviewLayout) {
    int cy = p.CounterY;
    EXPECT_TRUE(AllColour(47, cy, 48, cy + 9, 0)) << cy;
    EXPECT_TRUE(AllColour(57, cy, 77, cy + 9, 0)) << cy;
    EXPECT_TRUE(AllColour(49, cy, 56, cy, 0)) << cy;
    EXPECT_TRUE(AllColour(49, cy + 9, 56, cy + 9, 0)) << cy;
    EXPECT_GT(CountColour(49, cy + 1, 56, cy + 8, 11), 0) << cy;
  }
}

TEST_F(GameScreenTest, TextsAndValuesAreTheOnesTheirRoutinesDraw) {
  // Every text and value drawn again over the finished screen changes
  // nothing: so it is there, in its place and colour.
  std::vector<uint8_t> finished(Framebuffer, Framebuffer + ScreenBytes);
  EXPECT_EQ(TextCursor.Colour, 9);
  struct Label {
    const char* Text;
    int16_t X, Y;
  };
  const Label labels[] = {{"SCORE[", 210, 5}, {"LINES[", 210, 25},  {"LEVEL[", 210, 45}, {"TIME[", 210, 65},
                          {"[", 270, 65},     {"LTIME", 210, 105},  {"[", 270, 105},     {"SPEED[", 210, 85},
                          {"[", 250, 160},    {"SPECIAL", 230, 120}};
  for (const Label& l : labels) {
    TextCursor = {l.X, l.Y, 9};
    DrawText(l.Text);
  }
  for (int n = 0; n < 3; ++n) {
    TextCursor = {int16_t(21 + n), 1, int16_t(77 + n)};
    DrawText("NEXT");
  }
  TextCursor.Colour = 9;
  DrawSpecialBox();
  DrawSpeed();
  DrawLevel();
  for (const PreviewLayout& p : PiecePreviewLayout) DrawDigitGlyph('0', 48, p.CounterY);
  EXPECT_TRUE(std::equal(finished.begin(), finished.end(), Framebuffer));
  EXPECT_GT(CountColour(229, 141, 300, 150, 9), 0) << "NONE in the SPECIAL box";
}

TEST_F(GameScreenTest, LeavesTheColourShiftAtZeroAndTakesItsWaits) {
  EXPECT_EQ(ColourOffset, 0);
  uint8_t built[11][11];
  std::memcpy(built, CurrentTile, sizeof built);
  BuildCurrentTile();
  EXPECT_EQ(std::memcmp(built, CurrentTile, sizeof built), 0);
  // 200 x 7 ms, 50 x 25 ms and 21 x 15 ms after the background.
  EXPECT_EQ(screenUs_ - backgroundUs_, int64_t(200 * 7 + 50 * 25 + 21 * 15) * 1000);
}

TEST_F(GameScreenTest, EveryGameGetsItsOwnRandomSequence) {
  int first[8], second[8];
  for (int& v : first) v = RandomBelow(1000);
  SetUpLevelZeroGame();
  DrawGameScreen();
  for (int& v : second) v = RandomBelow(1000);
  EXPECT_FALSE(std::equal(std::begin(first), std::end(first), std::begin(second)));
}

namespace {

// Every pixel outside the rectangle is as it was.
bool SameOutside(const std::vector<uint8_t>& before, const Rect& changed) {
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x)
      if (!changed.Holds(x, y) && Pixel(x, y) != before[size_t(y * 320 + x)]) return false;
  return true;
}

bool SameInside(const std::vector<uint8_t>& before, const Rect& area) {
  for (int y = area.Y1; y <= area.Y2; ++y)
    for (int x = area.X1; x <= area.X2; ++x)
      if (Pixel(x, y) != before[size_t(y * 320 + x)]) return false;
  return true;
}

TEST_F(GameScreenTest, TheLevelTimeMarkComesBackWhenTheMinutesFallBelowTen) {
  const std::vector<uint8_t> finished(Framebuffer, Framebuffer + ScreenBytes);
  const Rect mark{279, 106, 286, 115};

  // MORE]TIME takes the level time to ten minutes: the second digit covers
  // the mark.
  LevelTime = {9, 30};
  SpecialKind = SpecialMoreTime;
  ApplySpecial();
  ASSERT_EQ(LevelTime.Minutes, 10);
  EXPECT_TRUE(CellShows('1', 270, 106));
  EXPECT_TRUE(CellShows('0', 278, 106));

  // A clock step later the level time reads 9:59 again (a second after
  // 10:00), and the mark is what the game screen drew there.
  LevelTime = {10, 0};
  LastSecond = 0;
  ClockStep(1);
  EXPECT_TRUE(CellShows('9', 270, 106));
  EXPECT_TRUE(CellShows('5', 286, 106));
  EXPECT_TRUE(CellShows('9', 294, 106));
  EXPECT_TRUE(SameInside(finished, mark)) << "the \"[\" of LTIME is not back";
  EXPECT_EQ(TextCursor.Colour, 9);

  // It stays through the next steps and after a level gained.
  ClockStep(2);
  LevelUp();
  ClockStep(3);
  EXPECT_TRUE(SameInside(finished, mark));
}

TEST_F(GameScreenTest, TheScoreFieldShowsAtMostSixDigitsAndNothingElseChanges) {
  const std::vector<uint8_t> finished(Framebuffer, Framebuffer + ScreenBytes);
  const Rect field{272, 7, 319, 14};  // six cells, the last ending at x 319
  const struct {
    int32_t Score;
    const char* Shown;
  } cases[] = {{999999, "999999"}, {1000000, "999999"}, {2147483647, "999999"}, {123456, "123456"}};
  for (const auto& c : cases) {
    std::copy(finished.begin(), finished.end(), Framebuffer);
    Score = c.Score;
    DrawScore();
    for (int i = 1; i <= 6; ++i)
      EXPECT_TRUE(CellShows(uint8_t(c.Shown[i - 1]), 263 + 8 * i, 6)) << c.Score << ", cell " << i;
    EXPECT_TRUE(SameOutside(finished, field)) << c.Score << " drew outside its field";
    EXPECT_EQ(Score, c.Score) << "the score itself is kept whole";
  }
}

}  // namespace
