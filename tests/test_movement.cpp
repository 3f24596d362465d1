// Steering: the sideways moves look at the screen, the turn at the well.
#include "data/shapes.h"
#include "data/tiles.h"
#include "fixtures/game/game_fixture.h"
#include "game/movement.h"
#include "support.h"

namespace {

class MovementTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    SetUpLevelZeroGame();
    DrawGameScreen();  // the walls on the screen
    BuildWallsAndFloor();
  }

  // As the game loop does it: erased before the command, drawn after.
  void Left() {
    ErasePiece();
    MovePieceLeft();
    DrawPiece();
  }
  void Right() {
    ErasePiece();
    MovePieceRight();
    DrawPiece();
  }
  void Turn(int8_t d) {
    ErasePiece();
    RotatePiece(d);
    DrawPiece();
  }

  // Paints the screen square of a cell in one colour.
  void PaintSquare(int c, int r, uint8_t colour) {
    for (int y = 10 * r + 1; y <= 10 * r + 10; ++y)
      for (int x = 10 * c + 91; x <= 10 * c + 100; ++x) Pixel(x, y) = colour;
  }
};

int MinDx(int16_t kind, int16_t rotation) {
  int m = 9;
  for (int b = 1; b <= 4; ++b) m = std::min<int>(m, PieceShapeTable[kind][rotation][b].Dx);
  return m;
}
int MaxDx(int16_t kind, int16_t rotation) {
  int m = -9;
  for (int b = 1; b <= 4; ++b) m = std::max<int>(m, PieceShapeTable[kind][rotation][b].Dx);
  return m;
}

}  // namespace

TEST_F(MovementTest, EveryShapeStopsAtBothWalls) {
  for (int16_t k = 0; k <= 7; ++k)
    for (int16_t rot = 1; rot <= 4; ++rot) {
      PlacePiece(k, rot, 40, 80);
      for (int i = 0; i < 12; ++i) Left();
      // Its leftmost block in column 1; the bar upright reaches X = -10.
      EXPECT_EQ(FallingPiece.X, -10 * MinDx(k, rot)) << "kind " << k << " rotation " << rot;
      for (int i = 0; i < 12; ++i) Right();
      EXPECT_EQ(FallingPiece.X, 10 * (9 - MaxDx(k, rot))) << "kind " << k << " rotation " << rot;
      EXPECT_EQ(FallingPiece.Y, 80);
      EXPECT_EQ(Blocked, 1);
      ErasePiece();
    }
}

TEST_F(MovementTest, SidewaysMovesStopAtWhatTheScreenShowsNotAtTheWell) {
  // The bar upright: column 3, rows 5..8.
  PlacePiece(KindBar, 1, 10, 50);
  // A square painted beside its lowest block, with no well cell behind it.
  PaintSquare(4, 8, 60);
  Right();
  EXPECT_EQ(FallingPiece.X, 10);
  PaintSquare(2, 5, 60);
  Left();
  EXPECT_EQ(FallingPiece.X, 10);

  // Well cells that the screen does not show do not stop it.
  PaintSquare(4, 8, 0);
  PaintSquare(2, 5, 0);
  Playfield[4][6] = 1;
  Playfield[2][7] = 1;
  Right();
  EXPECT_EQ(FallingPiece.X, 20);
  Left();
  Left();
  EXPECT_EQ(FallingPiece.X, 0);
}

TEST_F(MovementTest, BlockWhoseTestPixelHasWrappedToBlackDoesNotStopAMove) {
  // Colours plus the level's shift that reach 256 become 0.
  ColourOffset = int16_t(256 - TilePixel(BlockStyle, 3, 3));
  Playfield[5][8] = 1;
  RedrawWell();
  EXPECT_EQ(Pixel(10 * 5 + 93, 10 * 8 + 3), 0);
  PlacePiece(KindBar, 1, 10, 50);
  Right();
  EXPECT_EQ(FallingPiece.X, 20);
}

TEST_F(MovementTest, TurnsTestTheCellBelowEachNewBlock) {
  struct Case {
    const char* What;
    int16_t Kind, Rotation, X, Y;
    std::vector<std::pair<int, int>> Settled;
    int8_t D;
    int16_t Expected;
  };
  // clang-format off
  const Case cases[] = {
      {"free turn clockwise", KindT, 1, 40, 50, {}, +1, 2},
      {"free turn counter-clockwise wraps to 4", KindT, 1, 40, 50, {}, -1, 4},
      {"4 wraps to 1", KindL, 4, 40, 50, {}, +1, 1},
      // Block 1 of rotation 2 would come to column 0, above a wall cell.
      {"bar at X = -10 against the left wall", KindBar, 1, -10, 50, {}, +1, 1},
      // The T rests on (5, 8); rotation 2 would stand its block (6, 8)
      // over (6, 9).
      {"no turn from the stack onto the stack", KindT, 1, 40, 60, {{5, 8}, {6, 9}}, +1, 1},
      {"resting on the stack, turning clear of it", KindT, 1, 40, 60, {{5, 8}}, +1, 2},
      // The new cell (5, 7) is settled, but the cell below it is free.
      {"turn through a settled block", KindT, 2, 40, 60, {{5, 7}}, +1, 3},
      {"square turns when nothing is below", KindSquare, 1, 40, 50, {}, +1, 2},
      {"square on the stack keeps its rotation", KindSquare, 1, 40, 50, {{5, 7}}, +1, 1},
      {"bomb turns", KindBomb, 4, 40, 50, {}, +1, 1},
      // Flat in row 18, turning upright would test below row 20.
      {"bar on the floor cannot stand up", KindBar, 2, 40, 170, {}, +1, 2},
  };
  // clang-format on
  for (const Case& c : cases) {
    std::memset(Playfield, 0, sizeof Playfield);
    BuildWallsAndFloor();
    for (auto [col, row] : c.Settled) Playfield[col][row] = 1;
    RedrawWell();
    PlacePiece(c.Kind, c.Rotation, c.X, c.Y);
    Turn(c.D);
    EXPECT_EQ(FallingPiece.Rotation, c.Expected) << c.What;
    EXPECT_EQ(FallingPiece.X, c.X) << c.What;
    EXPECT_EQ(FallingPiece.Y, c.Y) << c.What;
    for (int b = 1; b <= 4; ++b) {
      EXPECT_EQ(PieceBlockOffsets[b].X, PiecePixelTable[c.Kind][c.Expected][b].Dx) << c.What;
      EXPECT_EQ(PieceBlockOffsets[b].Y, PiecePixelTable[c.Kind][c.Expected][b].Dy) << c.What;
    }
    ErasePiece();
  }
}

TEST_F(MovementTest, TurnThroughASettledBlockLeavesItsSquareBlackUntilRepainted) {
  Playfield[5][7] = 1;
  PaintSquare(5, 7, 60);
  PlacePiece(KindT, 2, 40, 60);
  Turn(+1);
  ASSERT_EQ(FallingPiece.Rotation, 3);
  ErasePiece();  // the T moves on: the block it covered is gone from the screen
  EXPECT_TRUE(AllColour(141, 71, 150, 80, 0));
  EXPECT_EQ(Playfield[5][7], 1);
  RedrawWell();
  EXPECT_EQ(Pixel(143, 73), TilePixel(BlockStyle, 3, 3));
}
