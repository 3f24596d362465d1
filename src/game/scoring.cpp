// Completed rows: found bottom up, scored with a multiplier that triples
// within one landing, removed, and the level raised as the lines add up.
#include "game/scoring.h"

#include <cstdint>

#include "data/tiles.h"
#include "display/palette.h"
#include "display/screen.h"
#include "game/counters.h"
#include "game/items.h"
#include "game/playfield.h"

int16_t ScanRow;

static bool RowComplete(int16_t r) {
  int16_t filled = 0;
  for (int c = 1; c <= 10; ++c) filled = int16_t(filled + Playfield[c][r]);
  return filled == 10;
}

void ScanFullRows() {
  // Wide enough that no landing can overflow it (at most 18 rows go in one
  // scan); the score itself saturates in AddScore.
  int64_t RowMultiplier = 10;
  int16_t r = 18;
  while (r >= 1) {
    ScanRow = r;
    if (!RowComplete(r)) {
      r = int16_t(r - 1);
      continue;
    }
    int64_t points = (int64_t(Level) + 1) * RowMultiplier / 2;
    AddScore(points > INT32_MAX ? INT32_MAX : int32_t(points));
    if (RowMultiplier < (int64_t(1) << 40)) RowMultiplier *= 3;
    if (SpecialMarker.Row == r) SettleSpecialByRowClear();
    RemoveRow();
    if (SpecialMarker.Row < r) SpecialMarker.Row = int16_t(SpecialMarker.Row + 1);
    RedrawWell();
    // Rows above have moved down: one of them may be complete now.
    r = 18;
  }
  ScanRow = 1;
}

static void PaintCell(int c, int j, bool special) {
  for (int t = 1; t <= 10; ++t)
    for (int u = 1; u <= 10; ++u)
      Pixel(10 * c + 90 + u, 10 * j + t) = special ? TilePixel(SpecialTile, t, u) : CurrentTile[t][u];
}

void RemoveRow() {
  const int16_t r = ScanRow;

  LinesCleared = int16_t(LinesCleared + 1);
  DrawLines();
  if (Level < LinesCleared / 10) LevelUp();

  for (int c = 1; c <= 10; ++c) Playfield[c][r] = 0;

  // The wipe runs top down; the colours flow on every seventh row.
  for (int k = 1; k <= r; ++k) {
    if (k % 7 == 0) CyclePalette();
    for (int y = 10 * k + 1; y <= 10 * k + 10; ++y) DrawHLine(101, 200, int16_t(y), 0);
  }

  for (int j = r; j >= 1; --j)
    for (int c = 1; c <= 10; ++c) {
      Playfield[c][j] = Playfield[c][j - 1];
      if (Playfield[c][j]) PaintCell(c, j, c == SpecialMarker.Column && j == SpecialMarker.Row);
    }

  // Row 0 stays as it was (its copy now sits in row 1). A complete row 0
  // would refill row 1 after every removal and the scan would never end, so
  // that one case empties it.
  if (RowComplete(0))
    for (int c = 1; c <= 10; ++c) Playfield[c][0] = 0;
}

void LevelUp() {
  ColourOffset = int16_t(ColourOffset + 4);
  BuildCurrentTile();

  Level = int16_t(Level + 1);
  DrawLevel();
  SayGameState("Level up");

  SpeedSetting = int16_t(SpeedSetting - 1);
  DeriveFallDelay();
  DrawSpeed();

  RedrawWell();
  // LTIME is not drawn here; the next clock step shows it.
  ResetLevelTime();
}
