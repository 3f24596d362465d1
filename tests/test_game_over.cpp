// The end of a game and the way out of the program.
#include "display/backgrounds.h"
#include "fixtures/game/game_fixture.h"
#include "support.h"

namespace {

class GameOverTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    SetUpLevelZeroGame();
  }
  void TearDown() override { QuitRequested = 0; }
};

// The 85 pixels of the spark: five high at x 160, three up to ten out, one
// further out.
bool SparkPixel(int x, int y) {
  int d = std::abs(x - 160);
  int half = d == 0 ? 2 : d <= 10 ? 1 : d <= 20 ? 0 : -1;
  return half >= 0 && std::abs(y - 80) <= half;
}

}  // namespace

TEST_F(GameOverTest, CurtainBlacksOutTheScreenThenShowsAndErasesTheSpark) {
  InScratchFolder folder;
  DrawShrinkingRectangles(0, 1, 1, 2);
  int64_t rectangles = HeadlessNow();

  HeadlessReset();
  SetVideoMode(GraphicsMode);
  std::memset(Framebuffer, 150, sizeof Framebuffer);
  // Half-way through the spark (its 45 steps wait 1 ms each), during the
  // 40 ms it stands, and after it.
  HeadlessQueueSnap(rectangles + 22500, folder.File("half.png"));
  HeadlessQueueSnap(rectangles + 65000, folder.File("whole.png"));
  CloseCurtain();
  EXPECT_EQ(HeadlessNow(), rectangles + 45000 + 40000);
  EXPECT_TRUE(AllColour(0, 0, 319, 199, 0));

  std::vector<uint8_t> whole = ReadPngIndices(folder.File("whole.png"));
  std::vector<uint8_t> half = ReadPngIndices(folder.File("half.png"));
  ASSERT_EQ(whole.size(), 64000u);
  ASSERT_EQ(half.size(), 64000u);
  int lit = 0, litHalf = 0;
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x) {
      ASSERT_EQ(PngPixel(whole, x, y), SparkPixel(x, y) ? 150 : 0) << x << "," << y;
      lit += PngPixel(whole, x, y) == 150;
      litHalf += PngPixel(half, x, y) == 150;
    }
  EXPECT_EQ(lit, 85);
  // After 22 of the 45 steps the spark has grown out from the middle.
  EXPECT_EQ(PngPixel(half, 160, 78), 150);
  EXPECT_EQ(PngPixel(half, 180, 80), 0);
  EXPECT_GT(litHalf, 0);
  EXPECT_LT(litHalf, 85);
}

TEST_F(GameOverTest, LostGameWritesTheWordsInTheTextColourAndRaisesTheFlag) {
  std::memset(Framebuffer, 0, sizeof Framebuffer);
  TextCursor.Colour = 9;
  int64_t before = HeadlessNow();
  LoseSequence();
  EXPECT_EQ(GameOver, 1);
  EXPECT_EQ(HeadlessNow(), before);
  EXPECT_EQ(TextCursor.Colour, 9);
  // In the upper part of the well, glyph cells x 124..187, y 61..70.
  int ink = CountColour(124, 61, 187, 70, 9);
  EXPECT_GT(ink, 0);
  EXPECT_EQ(CountColour(0, 0, 319, 199, 9), ink);
}

TEST_F(GameOverTest, ExitClosesTheCurtainRestoresTheModeAndEndsWithCodeOne) {
  HeadlessReset();
  EnterGraphicsMode();  // from the text mode, which is the one to go back to
  std::memset(Framebuffer, 44, sizeof Framebuffer);
  TextCursor.Colour = 0;  // the menu has just erased its pointer with it
  QuitRequested = 1;
  int code = -1;
  try {
    LoseSequence();
  } catch (const ProgramEnded& e) {
    code = e.Code;
  }
  EXPECT_EQ(code, 1);
  EXPECT_EQ(HeadlessVideoMode(), TextMode);
  EXPECT_TRUE(AllColour(0, 0, 319, 199, 0)) << "the curtain came first";
}

TEST_F(GameOverTest, LeaveProgramDrawsNothingAndEndsWithCodeOne) {
  HeadlessReset();
  EnterGraphicsMode();
  std::memset(Framebuffer, 44, sizeof Framebuffer);
  int64_t before = HeadlessNow();
  int code = -1;
  try {
    LeaveProgram();
  } catch (const ProgramEnded& e) {
    code = e.Code;
  }
  EXPECT_EQ(code, 1);
  EXPECT_EQ(HeadlessVideoMode(), TextMode);
  EXPECT_EQ(HeadlessNow(), before);
  EXPECT_TRUE(AllColour(0, 0, 319, 199, 44));
}
