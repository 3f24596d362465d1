#include "game/movement.h"

#include "data/shapes.h"
#include "display/screen.h"
#include "game/playfield.h"

uint8_t Blocked;

namespace {

// The sideways test looks at the screen: the pixel in the third column and
// third row of the square beside each block. Walls, landed blocks and the
// marker are never black there. Off the screen counts as a wall.
void TestBeside(int dxPixels) {
  Blocked = 0;
  for (int b = 1; b <= 4; ++b) {
    int x = FallingPiece.X + PieceBlockOffsets[b].X + dxPixels;
    int y = FallingPiece.Y + PieceBlockOffsets[b].Y + 3;
    if (x < 0 || x >= ScreenWidth || y < 0 || y >= ScreenHeight || Pixel(x, y) != 0) Blocked = 1;
  }
}

int16_t WrapRotation(int r) {
  if (r < 1) return 4;
  if (r > 4) return 1;
  return int16_t(r);
}

}  // namespace

void MovePieceRight() {
  TestBeside(113);
  if (Blocked == 0) FallingPiece.X = int16_t(FallingPiece.X + 10);
}

void MovePieceLeft() {
  TestBeside(93);
  if (Blocked == 0) FallingPiece.X = int16_t(FallingPiece.X - 10);
}

void RotatePiece(int8_t d) {
  FallingPiece.Rotation = WrapRotation(FallingPiece.Rotation + d);
  // The turn looks at the well, and at the cell below each new block, the
  // same cell the fall tests.
  Blocked = 0;
  for (int b = 1; b <= 4; ++b) {
    const CellOffset& o = PieceShapeTable[FallingPiece.Kind][FallingPiece.Rotation][b];
    if (CellOccupied(FallingPiece.X / 10 + o.Dx + 1, FallingPiece.Y / 10 + o.Dy + 1)) Blocked = 1;
  }
  if (Blocked == 1) FallingPiece.Rotation = WrapRotation(FallingPiece.Rotation - d);
  LoadPieceOffsets();
}
