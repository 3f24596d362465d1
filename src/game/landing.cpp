#include "game/landing.h"

#include "data/shapes.h"
#include "data/tiles.h"
#include "display/screen.h"
#include "display/text.h"
#include "frontend/game_over.h"
#include "game/counters.h"
#include "game/game_screen.h"
#include "game/items.h"
#include "game/playfield.h"
#include "game/scoring.h"
#include "platform/platform.h"

int16_t Landed;
uint8_t LoseShown;

namespace {

bool CellBelowOccupied() {
  for (int b = 1; b <= 4; ++b) {
    const CellOffset& o = PieceShapeTable[FallingPiece.Kind][FallingPiece.Rotation][b];
    if (CellOccupied(FallingPiece.X / 10 + o.Dx + 1, FallingPiece.Y / 10 + o.Dy + 1)) return true;
  }
  return false;
}

void LandBomb() {
  int c = FallingPiece.X / 10 + 1;
  int r = FallingPiece.Y / 10 + 1;
  // The bomb takes the block under it with it, but never the floor.
  if (r < 19 && c >= 1 && c <= 10 && r >= 0) Playfield[c][r] = 0;
  TileStyle = SavedTileStyle;
  BuildCurrentTile();
  EraseWellRows(18);
  RedrawWell();
}

void LandPiece() {
  for (int b = 1; b <= 4; ++b) {
    const CellOffset& o = PieceShapeTable[FallingPiece.Kind][FallingPiece.Rotation][b];
    int c = FallingPiece.X / 10 + o.Dx + 1;
    int r = FallingPiece.Y / 10 + o.Dy;
    if (c >= 0 && c <= 12 && r >= 0 && r <= 20) Playfield[c][r] = 1;
  }
  DrawPiece();
}

void DrawPieceCounter(int16_t kind) {
  NumberPlain(PieceCounts[kind]);
  DrawNumberText(NumberText[0], 40, PiecePreviewLayout[kind].CounterY);
}

// The well fills from the bottom up; the well column picks the tile row and
// each pixel column repeats one colour, so every cell shows stripes.
void DrawTopOutFill() {
  for (int r = 18; r >= 0; --r) {
    WaitMilliseconds(45);
    for (int a = 1; a <= 10; ++a)
      for (int u = 1; u <= 10; ++u)
        for (int v = 1; v <= 10; ++v) Pixel(10 * a + 90 + u, 10 * r + v) = CurrentTile[a][u];
  }
}

void TestTopOut() {
  for (int b = 1; b <= 4; ++b) {
    const CellOffset& o = PieceShapeTable[FallingPiece.Kind][1][b];
    if (!CellOccupied(6 + o.Dx, o.Dy)) continue;
    DrawPiece();
    DrawTopOutFill();
    if (LoseShown == 0) {
      LoseSequence();
      LoseShown = 1;
      WaitMilliseconds(500);
    }
  }
}

}  // namespace

void FallStep() {
  if (!CellBelowOccupied()) {
    FallingPiece.Y = int16_t(FallingPiece.Y + 10);
    return;
  }
  if (FallingPiece.Kind == KindBomb)
    LandBomb();
  else
    LandPiece();

  DrawNextPreview(false);
  FallingPiece.Kind = NextPiece;
  if (FallingPiece.Kind < KindBomb) {
    PieceCounts[FallingPiece.Kind] = int16_t(PieceCounts[FallingPiece.Kind] + 1);
    DrawPieceCounter(FallingPiece.Kind);
  }
  // 0..27 give each regular kind four times, 28 the bomb.
  NextPiece = int16_t(RandomBelow(29) / 4);
  FallingPiece.Rotation = 1;
  FallingPiece.X = 50;
  FallingPiece.Y = 0;

  // The BOMB item acts here, turning the piece just counted into a bomb.
  ScanFullRows();
  LoadPieceOffsets();
  DrawNextPreview(true);
  if (FallingPiece.Kind == KindBomb) {
    SavedTileStyle = TileStyle;
    TileStyle = BombTile;
    BuildCurrentTile();
  }
  SpawnSpecial();
  DrawScore();
  TestTopOut();

  Landed = 1;
  EffectTaken = 0;
}
