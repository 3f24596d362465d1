/*
 * Holds the well grid and the falling piece and paints both; other code changes them and then
 * calls the drawing here. Cell (c, r) covers x 10 * c + 91 to 10 * c + 100, and FallingPiece.X =
 * 50 puts a block with offset 0 in column 6. CurrentTile colours the piece, while RedrawWell takes
 * landed blocks from BlockStyle.
 */
#include "game/playfield.h"

#include "data/shapes.h"
#include "data/tiles.h"
#include "display/screen.h"
#include "game/items.h"

// Cells hold only 0 or 1, because RowComplete adds them up and expects 10.
uint8_t Playfield[13][21];
FallingPieceState FallingPiece;
PixelOffset PieceBlockOffsets[5];
int16_t NextPiece;
int16_t PieceCounts[7];
int16_t BlockStyle;
int16_t TileStyle;
// Keeps the normal style while a bomb falls; LandBomb puts it back.
int16_t SavedTileStyle;
int16_t ColourOffset;
uint8_t CurrentTile[11][11];

namespace {

// Black stays black; every other colour moves with the level, wrapping.
uint8_t ShiftedColour(uint8_t t) { return t == 0 ? 0 : uint8_t(t + ColourOffset); }

// The 100 pixels of a falling-piece block, each taking CurrentTile or 0.
void DrawPieceSquares(bool show) {
  for (int b = 1; b <= 4; ++b) {
    int x0 = FallingPiece.X + 100 + PieceBlockOffsets[b].X;
    int y0 = FallingPiece.Y + PieceBlockOffsets[b].Y;
    for (int py = 1; py <= 10; ++py)
      for (int px = 1; px <= 10; ++px) Pixel(x0 + px, y0 + py) = show ? CurrentTile[py][px] : 0;
  }
}

}  // namespace

bool CellOccupied(int c, int r) {
  if (c < 0 || c > 12 || r < 0 || r > 20) return true;
  return Playfield[c][r] == 1;
}

// Call after changing Kind or Rotation, or drawing uses the old shape.
void LoadPieceOffsets() {
  for (int b = 1; b <= 4; ++b) {
    const CellOffset& o = PiecePixelTable[FallingPiece.Kind][FallingPiece.Rotation][b];
    PieceBlockOffsets[b] = PixelOffset{o.Dx, o.Dy};
  }
}

void DrawPiece() { DrawPieceSquares(true); }

// Call before the piece moves or turns, since it blacks the squares at the current position.
void ErasePiece() { DrawPieceSquares(false); }

// To erase, pass false before NextPiece changes, as its shape picks the squares.
void DrawNextPreview(bool show) {
  int16_t k = NextPiece;
  for (int b = 1; b <= 4; ++b) {
    const CellOffset& o = PieceShapeTable[k][1][b];
    int x0 = 30 + NextPreviewShift[k].X + 10 * o.Dx;
    int y0 = 28 + NextPreviewShift[k].Y + 10 * o.Dy;
    for (int py = 1; py <= 10; ++py)
      for (int px = 1; px <= 10; ++px) {
        uint8_t colour = 0;
        if (show) colour = k == KindBomb ? uint8_t(TilePixel(BombTile, py, px) + ColourOffset) : CurrentTile[py][px];
        Pixel(x0 + px, y0 + py) = colour;
      }
  }
}

// Empty cells are painted black too, so a falling piece inside the well is wiped.
void RedrawWell() {
  for (int c = 1; c <= 10; ++c)
    for (int r = 0; r <= 18; ++r) {
      bool marked = SpecialMarker.Column == c && SpecialMarker.Row == r;
      bool occupied = Playfield[c][r] == 1;
      for (int py = 1; py <= 10; ++py)
        for (int px = 1; px <= 10; ++px) {
          uint8_t colour = 0;
          if (marked)
            colour = TilePixel(SpecialTile, py, px);  // the marker is never shifted
          else if (occupied)
            colour = ShiftedColour(TilePixel(BlockStyle, py, px));
          Pixel(10 * c + 90 + px, 10 * r + py) = colour;
        }
    }
}

// Clears pixels only; Playfield and row 0 stay untouched.
void EraseWellRows(int16_t n) {
  // Row 18 is the lowest row of the well; below it lies the floor.
  int from = n > 18 ? 18 : n;
  for (int c = 1; c <= 10; ++c)
    for (int r = from; r >= 1; --r)
      for (int py = 1; py <= 10; ++py)
        for (int px = 1; px <= 10; ++px) Pixel(10 * c + 90 + px, 10 * r + py) = 0;
}

// Rerun after TileStyle or ColourOffset changes.
void BuildCurrentTile() {
  for (int r = 1; r <= 10; ++r)
    for (int c = 1; c <= 10; ++c) CurrentTile[r][c] = ShiftedColour(TilePixel(TileStyle, r, c));
}
