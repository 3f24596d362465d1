#include "display/backgrounds.h"

#include "display/screen.h"
#include "platform/platform.h"

int16_t BackgroundStyle = 0;

namespace {

// The generators may aim past the border (the outermost rectangle does);
// such pixels are simply not painted. Colours keep only their low byte.
void Paint(int x, int y, int16_t colour) {
  if (x < 0 || x > 319 || y < 0 || y > 199) return;
  Framebuffer[y * ScreenWidth + x] = uint8_t(colour);
}

}  // namespace

void DrawIndexPattern() {
  // Offset 0 comes last, after the whole rest of the screen.
  for (int offset = 1; offset < ScreenBytes; ++offset) Framebuffer[offset] = uint8_t(offset);
  Framebuffer[0] = 0;
}

void DrawVerticalBands(int16_t base) {
  // Truncated: thirteen bands of 24 columns and a narrow one of 8.
  for (int x = 0; x <= 319; ++x) {
    const int16_t colour = int16_t(base + x / 24);
    for (int y = 0; y <= 199; ++y) Paint(x, y, colour);
  }
}

void DrawHorizontalBands(int16_t base) {
  // Rounded: the first band is half a band high (rows 0..11).
  for (int y = 0; y <= 199; ++y) {
    const int16_t colour = int16_t(base + (y + 12) / 24);
    for (int x = 0; x <= 319; ++x) Paint(x, y, colour);
  }
}

void DrawShrinkingRectangles(int16_t first, int16_t limit, int16_t step, int16_t delayMs) {
  int16_t colour = first;
  int16_t count = 0;
  for (int r = 100; r >= 0; --r) {
    if (delayMs > 0) WaitMilliseconds(delayMs);
    // Stepped before painting and tested before painting, so the border
    // frame is already first + 1 and limit never shows.
    count = int16_t(count + 1);
    if (count == step) {
      colour = int16_t(colour + 1);
      count = 0;
    }
    if (colour == limit) colour = first;
    const int w = (8 * r) / 5;
    for (int x = 160 - w; x <= 160 + w; ++x) Paint(x, 100 - r, colour);
    for (int x = 160 - w; x <= 160 + w; ++x) Paint(x, 100 + r, colour);
    // Two columns a side, so the frames close up although they step
    // inwards by one or two columns.
    for (int y = 100 - r; y <= 100 + r; ++y) {
      Paint(160 - w, y, colour);
      Paint(160 + w, y, colour);
      Paint(159 - w, y, colour);
      Paint(161 + w, y, colour);
    }
  }
}

void DrawRays(int16_t first, int16_t limit, int16_t step) {
  // The pixels no ray reaches keep this ground colour.
  for (int offset = 0; offset < ScreenBytes; ++offset) Framebuffer[offset] = uint8_t(first + 5);
  int16_t colour = first;
  int16_t count = 0;
  // Clockwise from the top-left corner; every corner is aimed at twice.
  for (int i = 0; i < 1040; ++i) {
    int16_t endX, endY;
    if (i < 320) {
      endX = int16_t(i);
      endY = 0;
    } else if (i < 520) {
      endX = 319;
      endY = int16_t(i - 320);
    } else if (i < 840) {
      endX = int16_t(319 - (i - 520));
      endY = 199;
    } else {
      endX = 0;
      endY = int16_t(199 - (i - 840));
    }
    count = int16_t(count + 1);
    if (count == step) {
      count = 0;
      colour = int16_t(colour + 1);
    }
    if (colour == limit) colour = first;
    DrawLine(160, 100, endX, endY, colour);
  }
}

void DrawNoise(int16_t range, int16_t base) {
  ClearScreen();
  for (int offset = 0; offset < ScreenBytes; ++offset)
    Framebuffer[offset] = uint8_t(int16_t(base + RandomBelow(range)));
}

void DrawDiagonalStripes(int16_t first, int16_t limit, int16_t step) {
  int16_t count = 0;
  int16_t colour = first;
  // Diagonal k holds the pixels with x + y = k; past 518 they are all off
  // the screen, but the count runs on regardless.
  for (int k = 0; k <= 550; ++k) {
    count = int16_t(count + 1);
    if (count == step) {
      colour = int16_t(colour + 1);
      count = 0;
    }
    for (int y = 0; y <= 199; ++y) Paint(k - y, y, colour);
    // Tested after painting: limit shows on one diagonal a cycle.
    if (colour == limit) colour = first;
  }
}

void DrawBackground() {
  switch (BackgroundStyle) {
    case 0: ClearScreen(); break;
    case 1: DrawIndexPattern(); break;
    case 2: DrawDiagonalStripes(86, 99, 5); break;
    case 3: DrawVerticalBands(274); break;
    case 4: DrawHorizontalBands(274); break;
    case 5: DrawShrinkingRectangles(105, 0, 1, 0); break;
    case 6: DrawNoise(256, 0); break;
    case 7: DrawRays(10, 20, 1); break;
    case 8: DrawRays(40, 50, 1); break;
    case 9: DrawRays(130, 160, 1); break;
    case 10: DrawHorizontalBands(52); break;
    case 11: DrawVerticalBands(213); break;
    case 12: DrawRays(81, 91, 1); break;
    case 13: DrawShrinkingRectangles(274, 290, 8, 0); break;
    case 14: DrawRays(274, 280, 20); break;
    case 15: DrawRays(274, 283, 120); break;
    case 16: DrawShrinkingRectangles(86, 99, 1, 0); break;
    case 17: DrawShrinkingRectangles(86, 99, 7, 0); break;
    case 18: DrawRays(86, 99, 1); break;
    case 19: DrawRays(86, 99, 20); break;
    case 20: DrawRays(86, 92, 1); break;
    case 21: DrawRays(86, 99, 50); break;
    case 22: DrawVerticalBands(86); break;
    case 23: DrawHorizontalBands(86); break;
    case 24: DrawNoise(14, 86); break;
    case 25: DrawNoise(5, 86); break;
    case 26: DrawDiagonalStripes(86, 99, 1); break;
    case 27: DrawDiagonalStripes(86, 91, 9); break;
    case 28: DrawDiagonalStripes(86, 99, 25); break;
    case 29: DrawNoise(2, 0); break;
    case 30: DrawShrinkingRectangles(56, 66, 1, 0); break;
    default: break;  // not a style: the screen stays as it is
  }
}
