// The eight piece kinds in their four rotations.
#pragma once

#include <cstdint>

struct CellOffset {
  int8_t Dx;
  int8_t Dy;
};

// [kind 0..7][rotation 1..4][block 1..4], cell offsets.
extern const CellOffset PieceShapeTable[8][5][5];
// The same in pixels, exactly ten times the cell form.
extern const CellOffset PiecePixelTable[8][5][5];

// The shift that centres kind k in the NEXT box.
struct PixelShift {
  int8_t X;
  int8_t Y;
};
extern const PixelShift NextPreviewShift[8];
