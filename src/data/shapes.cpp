#include "data/shapes.h"

// Kind, rotation 1..4, block 1..4. Index 0 of rotation and block is unused,
// so the tables read as the rules count.
#define R(a, b, c, d, e, f, g, h)            \
  {                                          \
    {0, 0}, {a, b}, {c, d}, {e, f}, { g, h } \
  }
#define Z                                    \
  {                                          \
    {0, 0}, {0, 0}, {0, 0}, {0, 0}, { 0, 0 } \
  }
// clang-format off
constexpr CellOffset PieceShapeTable[8][5][5] = {
    // 0 square
    {Z, R(0, 0, 0, 1, 1, 0, 1, 1), R(0, 0, 0, 1, 1, 0, 1, 1), R(0, 0, 0, 1, 1, 0, 1, 1), R(0, 0, 0, 1, 1, 0, 1, 1)},
    // 1 L
    {Z, R(0, 1, 0, 0, 0, 2, 1, 2), R(0, 1, 1, 1, -1, 1, -1, 2), R(0, 1, 0, 2, 0, 0, -1, 0), R(0, 1, -1, 1, 1, 1, 1, 0)},
    // 2 J
    {Z, R(1, 2, 0, 2, 1, 0, 1, 1), R(0, 0, 0, 1, 1, 1, 2, 1), R(1, 0, 2, 0, 1, 1, 1, 2), R(2, 1, 2, 2, 1, 1, 0, 1)},
    // 3 bar
    {Z, R(1, 0, 1, 1, 1, 2, 1, 3), R(0, 1, 1, 1, 2, 1, 3, 1), R(1, 0, 1, 1, 1, 2, 1, 3), R(0, 1, 1, 1, 2, 1, 3, 1)},
    // 4 T
    {Z, R(1, 1, 0, 1, 1, 0, 2, 1), R(1, 1, 1, 0, 2, 1, 1, 2), R(1, 1, 0, 1, 2, 1, 1, 2), R(1, 1, 1, 2, 1, 0, 0, 1)},
    // 5 Z
    {Z, R(1, 0, 1, 1, 0, 1, 0, 2), R(0, 0, 1, 0, 1, 1, 2, 1), R(1, 0, 1, 1, 0, 1, 0, 2), R(0, 0, 1, 0, 1, 1, 2, 1)},
    // 6 S
    {Z, R(0, 0, 0, 1, 1, 1, 1, 2), R(0, 1, 1, 1, 1, 0, 2, 0), R(0, 0, 0, 1, 1, 1, 1, 2), R(0, 1, 1, 1, 1, 0, 2, 0)},
    // 7 bomb: four blocks in one cell
    {Z, R(0, 0, 0, 0, 0, 0, 0, 0), R(0, 0, 0, 0, 0, 0, 0, 0), R(0, 0, 0, 0, 0, 0, 0, 0), R(0, 0, 0, 0, 0, 0, 0, 0)},
};
// clang-format on
#undef R

// The pixel form, ten times the cell form, made from it so the two always
// agree.
static constexpr auto MakePixelTable() {
  struct Table {
    CellOffset T[8][5][5];
  } t{};
  for (int k = 0; k < 8; ++k)
    for (int r = 0; r < 5; ++r)
      for (int b = 0; b < 5; ++b)
        t.T[k][r][b] = {int8_t(10 * PieceShapeTable[k][r][b].Dx), int8_t(10 * PieceShapeTable[k][r][b].Dy)};
  return t;
}
static constexpr auto PixelForm = MakePixelTable();

#define ROW(k, r) \
  { PixelForm.T[k][r][0], PixelForm.T[k][r][1], PixelForm.T[k][r][2], PixelForm.T[k][r][3], PixelForm.T[k][r][4] }
#define KIND(k) \
  { ROW(k, 0), ROW(k, 1), ROW(k, 2), ROW(k, 3), ROW(k, 4) }
const CellOffset PiecePixelTable[8][5][5] = {KIND(0), KIND(1), KIND(2), KIND(3), KIND(4), KIND(5), KIND(6), KIND(7)};
#undef KIND
#undef ROW
#undef Z

const PixelShift NextPreviewShift[8] = {{4, 7}, {5, 3}, {5, 3}, {0, -2}, {-1, 5}, {4, 3}, {4, 3}, {11, 12}};
