/*
 * Paints the game screen as a blocking sequence of layers, later ones covering earlier ones. The
 * background goes down first, then the animated well and NEXT box, the previews, the panel stripe,
 * the black fields cut into it, and the text on top. The sideways move tests pixel colours, so the
 * walls drawn here must stay non-black and the well between them black. The steps share
 * ColourOffset, CurrentTile and TextCursor, which ties their order.
 */
#include "game/game_screen.h"

#include "data/shapes.h"
#include "display/backgrounds.h"
#include "display/screen.h"
#include "display/text.h"
#include "game/counters.h"
#include "game/items.h"
#include "game/playfield.h"
#include "platform/platform.h"
#include "replay/replay.h"

// Indexed by piece kind, 0..6. The landing code reads CounterY from here too, so both places draw
// a count at the same height.
const PreviewLayout PiecePreviewLayout[7] = {{2, 24, 83, 87},   {2, 24, 92, 103},  {2, 18, 113, 117}, {2, 13, 126, 130},
                                             {1, 19, 141, 145}, {2, 19, 158, 162}, {2, 19, 175, 179}};

namespace {

constexpr uint8_t FrameColour = 10;
constexpr uint8_t LabelColour = 9;

void DrawFilledRect(int x1, int y1, int x2, int y2, uint8_t colour) {
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) Pixel(x, y) = colour;
}

// A bar runs down the middle, then splits; its halves slide out to become
// the walls, clearing the well behind them.
void DrawWellFrame() {
  for (int y = 0; y <= 199; ++y) {
    WaitMilliseconds(7);
    for (int x = 140; x <= 160; ++x) Pixel(x, y) = FrameColour;
  }
  // After k = 49 the walls cover x 91..100 and 201..210 and the well is 101..200, which is where
  // RedrawWell puts columns 1 to 10.
  for (int k = 0; k <= 49; ++k) {
    WaitMilliseconds(25);
    for (int y = 0; y <= 190; ++y) {
      Pixel(150 - k, y) = 0;
      Pixel(140 - k, y) = FrameColour;
      Pixel(151 + k, y) = 0;
      Pixel(161 + k, y) = FrameColour;
    }
    // Nothing is blacked in these rows, so the bar widens into a solid floor.
    for (int y = 191; y <= 199; ++y) {
      Pixel(161 + k, y) = FrameColour;
      Pixel(140 - k, y) = FrameColour;
    }
  }
}

// The NEXT box opens from the middle the same way; its bars come at once.
void DrawNextBox() {
  for (int k = 0; k <= 20; ++k) {
    WaitMilliseconds(15);
    for (int y = 22; y <= 74; ++y) {
      Pixel(45 - k, y) = 0;
      Pixel(45 + k, y) = 0;
      Pixel(38 - k, y) = FrameColour;
      Pixel(52 + k, y) = FrameColour;
    }
  }
  for (int i = 1; i <= 7; ++i)
    for (int x = 14; x <= 76; ++x) {
      Pixel(x, 22 - i) = FrameColour;
      Pixel(x, 74 + i) = FrameColour;
    }
}

// The copies overlap one pixel apart, the last on top. TextCursor.Colour is left at 79.
void DrawNextLabel() {
  const uint8_t layers[3] = {77, 78, 79};
  for (int n = 0; n < 3; ++n) {
    TextCursor.X = int16_t(21 + n);
    TextCursor.Y = 1;
    TextCursor.Colour = layers[n];
    DrawText("NEXT");
  }
}

// Each block becomes a 6 x 6 cut from the middle of its tile, the tile's
// rows laid out along x.
void DrawPiecePreviews() {
  for (int k = 0; k <= 6; ++k) {
    const PreviewLayout& p = PiecePreviewLayout[k];
    for (int b = 1; b <= 4; ++b) {
      const CellOffset& o = PieceShapeTable[k][p.Rotation][b];
      for (int a = 3; a <= 8; ++a)
        for (int bb = 3; bb <= 8; ++bb) Pixel(p.X0 + 6 * o.Dx + a, p.Y0 + 6 * o.Dy + bb) = CurrentTile[a][bb];
    }
  }
}

// Each shade is ten columns wide: x 213 gives 20, x 316 gives 20 + 103 / 10 = 30.
void DrawPanelStripe() {
  for (int x = 213; x <= 316; ++x)
    for (int y = 2; y <= 181; ++y) Pixel(x, y) = uint8_t(20 + (x - 213) / 10);
}

void DrawLabel(const char* text, int16_t x, int16_t y) {
  TextCursor.X = x;
  TextCursor.Y = y;
  DrawText(text);
}

void DrawPanelLabels() {
  // The rest of the game writes in this colour without setting one.
  TextCursor.Colour = LabelColour;
  DrawLabel("SCORE[", 210, 5);
  DrawLabel("LINES[", 210, 25);
  DrawLabel("LEVEL[", 210, 45);
  DrawLabel("TIME[", 210, 65);
  DrawLabel("[", 270, 65);
  DrawLabel("LTIME", 210, 105);
  DrawLabel("[", 270, 105);
  DrawLabel("SPEED[", 210, 85);
  DrawLabel("[", 250, 160);
  DrawLabel("SPECIAL", 230, 120);
}

void DrawPieceCounters() {
  for (int k = 0; k <= 6; ++k) {
    NumberPlain(PieceCounts[k]);
    DrawNumberText(NumberText[0], 40, PiecePreviewLayout[k].CounterY);
  }
}

}  // namespace

void DrawGameScreen() {
  SeedRandomFromClock();
  BeginReplay();
  DrawBackground();
  ColourOffset = 0;
  // The tile has ColourOffset baked in, so the reset comes before it and the previews after.
  BuildCurrentTile();
  DrawWellFrame();
  DrawNextBox();
  DrawNextLabel();
  for (int k = 0; k <= 6; ++k) {
    int cy = PiecePreviewLayout[k].CounterY;
    DrawFilledRect(47, cy, 77, cy + 9, 0);
  }
  DrawPiecePreviews();
  DrawPanelStripe();
  // Tops at y 6, 26 and so on to 106, the rows the counter fields draw at.
  for (int n = 0; n <= 5; ++n) DrawFilledRect(271, 6 + 20 * n, 303, 15 + 20 * n, 0);
  DrawFilledRect(240, 160, 290, 170, 0);
  // Must precede the drawing below, which relies on the text colour set here.
  DrawPanelLabels();
  DrawSpecialBox();
  DrawSpeed();
  DrawLevel();
  DrawPieceCounters();
}
