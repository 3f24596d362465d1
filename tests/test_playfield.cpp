// The well's pictures: pieces, the NEXT preview, the well repaint and the
// tile colours that move with the level.
#include <set>
#include <utility>

#include "data/shapes.h"
#include "data/tiles.h"
#include "fixtures/game/game_fixture.h"
#include "support.h"

namespace {

// Draws into the framebuffer, then reads it back pixel by pixel against a picture computed from
// the shape tables and tile data. Counts over the whole screen complement the pixel checks, so a
// stray pixel outside the expected squares fails too. The tests depend on globals such as the
// current tile, the colour offset and the falling piece, which they set before drawing. Each test
// starts from a fresh level-zero game.
class PlayfieldTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    SetUpLevelZeroGame();
  }
};

// A tile whose every pixel tells its row and column apart, so a mirrored
// or shifted picture shows.
void FillCurrentTileWithPattern() {
  // The values run from 101 at the top left to 200 at the bottom right. None is 0, so a painted
  // pixel cannot pass for cleared background.
  for (int r = 1; r <= 10; ++r)
    for (int c = 1; c <= 10; ++c) CurrentTile[r][c] = uint8_t(100 + 10 * (r - 1) + c);
}

// The screen squares of Playfield cells, as (column, row) pairs.
std::set<std::pair<int, int>> CellsOfPiece(int16_t kind, int16_t rotation, int16_t x, int16_t y) {
  // A set, because the bomb repeats one cell four times and must count as one square. The position
  // must be a multiple of ten: x = -10 gives -1 + Dx + 1, so a cell with Dx 1 lands in column 1.
  std::set<std::pair<int, int>> cells;
  for (int b = 1; b <= 4; ++b) {
    const CellOffset& o = PieceShapeTable[kind][rotation][b];
    cells.insert({x / 10 + o.Dx + 1, y / 10 + o.Dy});
  }
  return cells;
}

}  // namespace

TEST(ShapeTables, PixelFormIsTenTimesTheCellFormAndShapesHaveFourCells) {
  for (int k = 0; k <= 7; ++k)
    for (int rot = 1; rot <= 4; ++rot) {
      std::set<std::pair<int, int>> cells;
      for (int b = 1; b <= 4; ++b) {
        const CellOffset& c = PieceShapeTable[k][rot][b];
        const CellOffset& p = PiecePixelTable[k][rot][b];
        EXPECT_EQ(p.Dx, 10 * c.Dx) << k << " " << rot << " " << b;
        EXPECT_EQ(p.Dy, 10 * c.Dy) << k << " " << rot << " " << b;
        EXPECT_GE(c.Dx, -1);
        EXPECT_LE(c.Dx, 3);
        EXPECT_GE(c.Dy, 0);
        EXPECT_LE(c.Dy, 3);
        cells.insert({c.Dx, c.Dy});
      }
      // Repeated offsets collapse in the set, so this shows that four cells are distinct, or that
      // all four of the bomb's are the same.
      EXPECT_EQ(cells.size(), k == KindBomb ? 1u : 4u) << "kind " << k << " rotation " << rot;
    }
}

TEST_F(PlayfieldTest, PieceIsPaintedCellBySquareWithTheTileUpright) {
  FillCurrentTileWithPattern();
  struct Case {
    int16_t Kind, Rotation, X, Y;
  };
  // The bar at X = -10 lies in column 1, against the left wall.
  const Case cases[] = {{KindBar, 1, -10, 0}, {KindL, 2, 20, 50}, {KindJ, 4, 60, 150}, {KindBomb, 3, 90, 180}};
  for (const Case& c : cases) {
    ClearScreen();
    FallingPiece = {c.Kind, c.Rotation, c.X, c.Y};
    // Must follow the assignment above: the offsets belong to the kind and rotation just set.
    LoadPieceOffsets();
    DrawPiece();
    auto cells = CellsOfPiece(c.Kind, c.Rotation, c.X, c.Y);
    int painted = 0;
    for (auto [col, row] : cells) {
      // Column 1 starts at x 101 and row 0 at y 1, since px and py count from 1.
      for (int py = 1; py <= 10; ++py)
        for (int px = 1; px <= 10; ++px)
          ASSERT_EQ(Pixel(10 * col + 90 + px, 10 * row + py), CurrentTile[py][px])
              << "kind " << c.Kind << " cell " << col << "," << row;
      painted += 100;
    }
    // The screen is 320 by 200. Four cells leave 63600 black pixels and the bomb leaves 63900; a
    // lower count means something was painted outside the piece.
    EXPECT_EQ(CountColour(0, 0, 319, 199, 0), 64000 - painted) << "kind " << c.Kind;
    if (c.Kind == KindBar) {
      // Pairs sort by column first, so the first one is the leftmost cell.
      EXPECT_EQ(cells.begin()->first, 1);
    }
    ErasePiece();
    EXPECT_TRUE(AllColour(0, 0, 319, 199, 0)) << "kind " << c.Kind;
  }
}

TEST_F(PlayfieldTest, CurrentTileShiftsColoursWrappingAndKeepsBlack) {
  for (int16_t style : {int16_t(-1), int16_t(2), int16_t(11), int16_t(20)})
    for (int16_t offset : {int16_t(0), int16_t(48), int16_t(252)}) {
      TileStyle = style;
      ColourOffset = offset;
      BuildCurrentTile();
      for (int r = 1; r <= 10; ++r)
        for (int c = 1; c <= 10; ++c) {
          uint8_t t = TilePixel(style, r, c);
          // Colour 0 is exempt from the shift; other sums wrap at 256, so 10 with offset 252
          // becomes 6.
          uint8_t expected = uint8_t(t == 0 ? 0 : (t + offset) % 256);
          ASSERT_EQ(CurrentTile[r][c], expected) << "style " << style << " offset " << offset;
        }
    }
}

TEST_F(PlayfieldTest, RedrawWellPaintsCellsInBlockStyleAndTheMarkerUnshifted) {
  BlockStyle = 11;
  TileStyle = BombTile;  // landed blocks ignore the bomb picture
  ColourOffset = 48;
  // Indexed by column, then row: these two cells lie in the bottom row and the top row.
  Playfield[3][18] = 1;
  Playfield[10][0] = 1;
  SpecialMarker = {5, 7};  // on an empty cell: drawn all the same
  // A background that is neither black nor zero shows both that empty cells are painted black and
  // that the surroundings are left alone.
  std::memset(Framebuffer, 33, sizeof Framebuffer);
  RedrawWell();
  for (int c = 1; c <= 10; ++c)
    for (int r = 0; r <= 18; ++r)
      for (int py = 1; py <= 10; ++py)
        for (int px = 1; px <= 10; ++px) {
          uint8_t expected = 0;
          // The marker is tested first because it takes the place of whatever the cell holds, and
          // its picture gets no colour offset.
          if (c == 5 && r == 7) {
            expected = TilePixel(SpecialTile, py, px);
          } else if (Playfield[c][r]) {
            uint8_t t = TilePixel(BlockStyle, py, px);
            expected = t == 0 ? 0 : uint8_t(t + 48);
          }
          ASSERT_EQ(Pixel(10 * c + 90 + px, 10 * r + py), expected) << c << "," << r;
        }
  // Nothing outside the well.
  EXPECT_TRUE(AllColour(0, 0, 100, 199, 33));
  EXPECT_TRUE(AllColour(201, 0, 319, 199, 33));
  EXPECT_TRUE(AllColour(101, 191, 200, 199, 33));
}

TEST_F(PlayfieldTest, EraseWellRowsClearsRowsNDownToOneOnly) {
  struct Case {
    int16_t N;
    int FirstErasedY, LastErasedY;  // 0 when nothing is erased
  };
  // Row r covers y 10r + 1 to 10r + 10, so N = 5 clears y 11 to 60. Zero and negative N must clear
  // nothing.
  const Case cases[] = {{18, 11, 190}, {5, 11, 60}, {1, 11, 20}, {0, 0, 0}, {-3, 0, 0}};
  for (const Case& c : cases) {
    std::memset(Framebuffer, 44, sizeof Framebuffer);
    EraseWellRows(c.N);
    if (c.FirstErasedY) {
      EXPECT_TRUE(AllColour(101, c.FirstErasedY, 200, c.LastErasedY, 0)) << c.N;
      // For N = 5 exactly 100 * 50 = 5000 pixels may be black, so the erasure cannot spill over
      // sideways or downwards.
      EXPECT_EQ(CountColour(0, 0, 319, 199, 0), 100 * (c.LastErasedY - c.FirstErasedY + 1)) << c.N;
    } else {
      EXPECT_TRUE(AllColour(0, 0, 319, 199, 44)) << c.N;
    }
    EXPECT_TRUE(AllColour(101, 1, 200, 10, 44)) << "row 0 is never erased, n = " << c.N;
  }
}

TEST_F(PlayfieldTest, NextPreviewShowsRotationOneAtItsShiftAndHidesTheSameSquares) {
  FillCurrentTileWithPattern();
  ColourOffset = 8;
  for (int16_t k = 0; k <= 7; ++k) {
    ClearScreen();
    NextPiece = k;
    DrawNextPreview(true);
    int painted = 0;
    std::set<std::pair<int, int>> origins;
    for (int b = 1; b <= 4; ++b) {
      const CellOffset& o = PieceShapeTable[k][1][b];
      // These are the corners just before each square, as px and py start at 1. The set again
      // merges the bomb's four equal cells.
      origins.insert({30 + NextPreviewShift[k].X + 10 * o.Dx, 28 + NextPreviewShift[k].Y + 10 * o.Dy});
    }
    for (auto [x0, y0] : origins)
      for (int py = 1; py <= 10; ++py)
        for (int px = 1; px <= 10; ++px) {
          // Ordinary pieces use the current tile as it stands, so offset 8 must not be added
          // again. The bomb has its own picture, and the offset is added to it here.
          uint8_t expected = k == KindBomb ? uint8_t(TilePixel(BombTile, py, px) + 8) : CurrentTile[py][px];
          ASSERT_EQ(Pixel(x0 + px, y0 + py), expected) << "kind " << k;
          painted += expected != 0;
        }
    // This count and the one for the box subtract the same number of painted pixels, so together
    // they prove that nothing is drawn outside the box.
    EXPECT_EQ(CountColour(0, 0, 319, 199, 0), 64000 - painted) << "kind " << k;
    // Inside the box's black inside, x 25..65, y 22..74.
    EXPECT_EQ(CountColour(25, 22, 65, 74, 0), 41 * 53 - painted) << "kind " << k;
    DrawNextPreview(false);
    EXPECT_TRUE(AllColour(0, 0, 319, 199, 0)) << "kind " << k;
  }
}
