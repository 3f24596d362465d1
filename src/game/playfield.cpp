// Placeholder until the well drawing lands.
#include "game/playfield.h"
uint8_t Playfield[13][21];
FallingPieceState FallingPiece;
PixelOffset PieceBlockOffsets[5];
int16_t NextPiece, PieceCounts[7], BlockStyle, TileStyle, SavedTileStyle, ColourOffset;
uint8_t CurrentTile[11][11];
void LoadPieceOffsets() {}
void DrawPiece() {}
void ErasePiece() {}
void DrawNextPreview(bool) {}
void RedrawWell() {}
void EraseWellRows(int16_t) {}
void BuildCurrentTile() {}
