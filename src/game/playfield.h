// The well, the pieces and their pictures, and the drawing of the well.
#pragma once

#include <cstdint>

// 13 columns (0..12) by 21 rows (0..20), column by column: cell (c, r) is
// element c * 21 + r. 1 = occupied (a landed block, a wall or the floor).
extern uint8_t Playfield[13][21];

enum : int16_t {
  KindSquare = 0,
  KindL = 1,
  KindJ = 2,
  KindBar = 3,
  KindT = 4,
  KindZ = 5,
  KindS = 6,
  KindBomb = 7,
};

struct FallingPieceState {
  int16_t Kind;
  int16_t Rotation;  // 1..4
  int16_t X;         // pixels, a multiple of 10; can reach -10
  int16_t Y;         // pixels, a multiple of 10
};
extern FallingPieceState FallingPiece;

struct PixelOffset {
  int16_t X;
  int16_t Y;
};
// Blocks 1..4 of the current kind and rotation, in pixels.
extern PixelOffset PieceBlockOffsets[5];

extern int16_t NextPiece;
extern int16_t PieceCounts[7];
extern int16_t BlockStyle;
extern int16_t TileStyle;
extern int16_t SavedTileStyle;
extern int16_t ColourOffset;
// [row 1..10][column 1..10]
extern uint8_t CurrentTile[11][11];

// A cell off the grid counts as occupied, so no test ever reads past it.
bool CellOccupied(int c, int r);

void LoadPieceOffsets();
void DrawPiece();
void ErasePiece();
void DrawNextPreview(bool show);
void RedrawWell();
void EraseWellRows(int16_t n);
void BuildCurrentTile();
