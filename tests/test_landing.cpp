// Gravity and landing: the fall test, the landed piece, the bomb, the next
// piece and its counter, and the top-out.
#include <map>

#include "data/shapes.h"
#include "data/tiles.h"
#include "fixtures/game/game_fixture.h"
#include "support.h"

namespace {

class LandingTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    SetUpLevelZeroGame();
    DrawGameScreen();
    BuildWallsAndFloor();
    TextCursor.Colour = 9;
  }

  // One fall as the game loop makes it.
  void Fall() {
    ErasePiece();
    FallStep();
    DrawPiece();
  }

  int OccupiedWellCells() {
    int n = 0;
    for (int c = 1; c <= 10; ++c)
      for (int r = 0; r <= 18; ++r) n += Playfield[c][r];
    return n;
  }
};

}  // namespace

TEST_F(LandingTest, PieceFallsUntilACellBelowIsOccupiedThenSettlesAndTheNextEnters) {
  PlacePiece(KindL, 1, 20, 120);  // blocks in column 3 rows 12..14 and (4, 14)
  Playfield[4][17] = 1;
  RedrawWell();
  NextPiece = KindT;
  Landed = 0;
  EffectTaken = 1;

  Fall();
  EXPECT_EQ(FallingPiece.Y, 130);
  Fall();
  EXPECT_EQ(FallingPiece.Y, 140);
  EXPECT_EQ(Landed, 0);
  Fall();  // (4, 16) is its lowest block over (4, 17): it lands
  EXPECT_EQ(Landed, 1);
  EXPECT_EQ(EffectTaken, 0);
  for (auto [c, r] : std::vector<std::pair<int, int>>{{3, 14}, {3, 15}, {3, 16}, {4, 16}, {4, 17}})
    EXPECT_EQ(Playfield[c][r], 1) << c << "," << r;
  EXPECT_EQ(OccupiedWellCells(), 5);

  // The T from the NEXT box enters at its entry place and is counted.
  EXPECT_EQ(FallingPiece.Kind, KindT);
  EXPECT_EQ(FallingPiece.Rotation, 1);
  EXPECT_EQ(FallingPiece.X, 50);
  EXPECT_EQ(FallingPiece.Y, 0);
  EXPECT_EQ(PieceCounts[KindT], 1);
  EXPECT_GE(NextPiece, 0);
  EXPECT_LE(NextPiece, 7);
  for (int b = 1; b <= 4; ++b) EXPECT_EQ(PieceBlockOffsets[b].Y, PiecePixelTable[KindT][1][b].Dy);
}

TEST_F(LandingTest, CounterOfTheKindIsDrawnInItsFieldAndBombsAreNotCounted) {
  // Digits drawn again over the field change nothing when they are there.
  auto fieldShows = [](int16_t kind, int32_t value) {
    int cy = PiecePreviewLayout[kind].CounterY;
    std::vector<uint8_t> before(Framebuffer, Framebuffer + ScreenBytes);
    NumberPlain(value);
    DrawNumberText(NumberText[0], 40, int16_t(cy));
    return std::equal(before.begin(), before.end(), Framebuffer);
  };
  PieceCounts[KindS] = 9;
  const int16_t sequence[] = {KindS, KindBomb, KindSquare};
  for (int16_t kind : sequence) {
    NextPiece = kind;
    PlacePiece(KindSquare, 1, 0, 170);
    Fall();
    std::memset(Playfield, 0, sizeof Playfield);
    BuildWallsAndFloor();
    ErasePiece();
    if (FallingPiece.Kind == KindBomb) {
      TileStyle = SavedTileStyle;
      BuildCurrentTile();
    }
  }
  EXPECT_EQ(PieceCounts[KindS], 10);
  EXPECT_EQ(PieceCounts[KindSquare], 1);
  int total = 0;
  for (int16_t n : PieceCounts) total += n;
  EXPECT_EQ(total, 11);
  EXPECT_TRUE(fieldShows(KindS, 10));
  EXPECT_TRUE(fieldShows(KindSquare, 1));
}

TEST_F(LandingTest, BombDestroysTheBlockUnderItButNotTheFloor) {
  struct Case {
    const char* What;
    int16_t Y;
    bool BlockBelow;
  };
  const Case cases[] = {{"on a block", 170, true}, {"on the floor", 180, false}};
  for (const Case& c : cases) {
    std::memset(Playfield, 0, sizeof Playfield);
    BuildWallsAndFloor();
    Playfield[6][18] = 1;
    Playfield[5][18] = 1;
    Playfield[6][15] = 1;  // above the bomb's column: nothing moves
    if (!c.BlockBelow) Playfield[6][18] = 0;
    SavedTileStyle = BlockStyle;
    TileStyle = BombTile;
    BuildCurrentTile();
    RedrawWell();
    PlacePiece(KindBomb, 1, 50, c.Y);
    NextPiece = KindJ;
    Fall();
    EXPECT_EQ(Landed, 1) << c.What;
    EXPECT_EQ(Playfield[6][18], 0) << c.What;
    EXPECT_EQ(Playfield[6][19], 1) << c.What;
    EXPECT_EQ(Playfield[5][18], 1) << c.What;
    EXPECT_EQ(Playfield[6][15], 1) << c.What;
    EXPECT_EQ(Playfield[6][17], 0) << c.What;  // the bomb itself is never settled
    EXPECT_EQ(OccupiedWellCells(), 2) << c.What;
    EXPECT_EQ(TileStyle, BlockStyle) << c.What;
    EXPECT_EQ(CurrentTile[3][3], TilePixel(BlockStyle, 3, 3)) << c.What;
    // The well repainted: the destroyed block and the bomb are gone.
    ErasePiece();
    EXPECT_TRUE(AllColour(151, 161, 160, 190, 0)) << c.What;
    EXPECT_EQ(Pixel(143, 183), TilePixel(BlockStyle, 3, 3)) << c.What;
  }
}

TEST_F(LandingTest, BombFromTheNextBoxTakesTheBombPictureUntilItLands) {
  BlockStyle = 5;
  TileStyle = 5;
  NextPiece = KindBomb;
  PlacePiece(KindS, 1, 0, 160);
  Fall();
  EXPECT_EQ(FallingPiece.Kind, KindBomb);
  EXPECT_EQ(TileStyle, BombTile);
  EXPECT_EQ(SavedTileStyle, 5);
  for (int r = 1; r <= 10; ++r)
    for (int c = 1; c <= 10; ++c) {
      uint8_t t = TilePixel(BombTile, r, c);
      ASSERT_EQ(CurrentTile[r][c], t);
    }
  for (int16_t n : PieceCounts) EXPECT_EQ(n, 0);
}

TEST_F(LandingTest, NextPiecesComeFourTwentyNinthsEachAndTheBombOneTwentyNinth) {
  std::map<int16_t, int> seen;
  const int landings = 5800;
  for (int i = 0; i < landings; ++i) {
    FallingPiece = {KindSquare, 1, 0, 170};
    LoadPieceOffsets();
    NextPiece = KindSquare;
    FallStep();
    ++seen[NextPiece];
    std::memset(Playfield, 0, sizeof Playfield);
    BuildWallsAndFloor();
  }
  for (int16_t k = 0; k <= 6; ++k) EXPECT_NEAR(seen[k], landings * 4 / 29, 90) << "kind " << k;
  EXPECT_NEAR(seen[KindBomb], landings / 29, 45);
  EXPECT_EQ(seen.size(), 8u);
}

TEST_F(LandingTest, PieceWhoseEntryCellsAreFreeEntersAboveTheStack) {
  // The square enters at (6, 0), (6, 1), (7, 0), (7, 1); row 2 is full there.
  Playfield[6][2] = Playfield[7][2] = 1;
  NextPiece = KindSquare;
  PlacePiece(KindT, 1, 0, 170);
  int64_t before = HeadlessNow();
  Fall();
  EXPECT_EQ(GameOver, 0);
  EXPECT_EQ(LoseShown, 0);
  EXPECT_EQ(HeadlessNow(), before);
}

TEST_F(LandingTest, TopOutFillsOncePerOccupiedEntryCellAndLosesOnce) {
  struct Case {
    const char* What;
    std::vector<std::pair<int, int>> Entry;
    uint8_t LoseShownBefore;
    int64_t ExpectedMs;
  };
  // clang-format off
  const Case cases[] = {
      {"one cell", {{6, 1}}, 0, 19 * 45 + 500},
      // Two cells: the fill twice, about 1.7 s, and one 500 ms pause.
      {"two cells", {{6, 1}, {7, 1}}, 0, 2 * 19 * 45 + 500},
      {"all four", {{6, 0}, {6, 1}, {7, 0}, {7, 1}}, 0, 4 * 19 * 45 + 500},
      {"already lost in this game", {{6, 1}, {7, 1}}, 1, 2 * 19 * 45},
  };
  // clang-format on
  for (const Case& c : cases) {
    std::memset(Playfield, 0, sizeof Playfield);
    BuildWallsAndFloor();
    for (auto [col, row] : c.Entry) Playfield[col][row] = 1;
    GameOver = 0;
    LoseShown = c.LoseShownBefore;
    NextPiece = KindSquare;
    for (int r = 1; r <= 10; ++r)
      for (int u = 1; u <= 10; ++u) CurrentTile[r][u] = uint8_t(100 + 10 * r + u);
    PlacePiece(KindT, 1, 0, 170);
    int64_t before = HeadlessNow();
    Fall();
    EXPECT_EQ(HeadlessNow() - before, c.ExpectedMs * 1000) << c.What;
    EXPECT_EQ(GameOver, c.LoseShownBefore ? 0 : 1) << c.What;
    EXPECT_EQ(LoseShown, 1) << c.What;
    EXPECT_EQ(Landed, 1) << c.What;
    // The filled well shows vertical stripes: well column a is tile row a.
    // "YOU]LOSE" lies over rows 61..70, and the game loop has drawn the
    // square again at its entry place, x 151..170, y 1..20.
    for (int a = 1; a <= 10; ++a)
      for (int u = 1; u <= 10; ++u)
        for (int y = 1; y <= 190; ++y) {
          if ((y >= 61 && y <= 70) || ((a == 6 || a == 7) && y <= 20)) continue;
          ASSERT_EQ(Pixel(10 * a + 90 + u, y), CurrentTile[a][u]) << c.What << " a " << a << " u " << u;
        }
  }
}
