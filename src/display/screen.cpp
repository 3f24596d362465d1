/*
 * Writes colour bytes into Framebuffer, one per pixel and row after row, and switches the video
 * mode. DrawLine hands dots, upright and level lines to PutPixel, DrawVLine and DrawHLine and
 * steps only slanted ones itself. EnterGraphicsMode must come before RestoreVideoMode, which goes
 * back to the mode it stored.
 */
#include "display/screen.h"

#include <algorithm>
#include <cstring>

uint8_t SavedVideoMode = 0;

void EnterGraphicsMode() {
  // Read before the switch, or the graphics mode itself would be stored.
  SavedVideoMode = GetVideoMode();
  SetVideoMode(GraphicsMode);
}

void RestoreVideoMode() { SetVideoMode(SavedVideoMode); }

void PutPixel(int16_t x, int16_t y, int16_t colour) { Framebuffer[y * ScreenWidth + x] = uint8_t(colour); }

void DrawHLine(int16_t x1, int16_t x2, int16_t y, int16_t colour) {
  int from = std::min(x1, x2), to = std::max(x1, x2);
  // Both ends are drawn, hence the + 1: x 3 to 5 sets three bytes.
  std::memset(Framebuffer + y * ScreenWidth + from, uint8_t(colour), size_t(to - from + 1));
}

void DrawVLine(int16_t x, int16_t y1, int16_t y2, int16_t colour) {
  int from = std::min(y1, y2), to = std::max(y1, y2);
  for (int y = from; y <= to; ++y) Framebuffer[y * ScreenWidth + x] = uint8_t(colour);
}

void DrawLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t colour) {
  // Compared unsigned, so a negative coordinate is off the screen too.
  if (uint16_t(x1) > 319 || uint16_t(x2) > 319 || uint16_t(y1) > 199 || uint16_t(y2) > 199) return;
  if (x1 == x2 && y1 == y2) {
    PutPixel(x1, y1, colour);
    return;
  }
  if (x1 == x2) {
    DrawVLine(x1, y1, y2, colour);
    return;
  }
  if (y1 == y2) {
    DrawHLine(x1, x2, y1, colour);
    return;
  }
  // Always drawn downwards, so A to B and B to A cover the same pixels.
  int x = x1, y = y1, xEnd = x2, yEnd = y2;
  if (y2 < y1) {
    x = x2;
    y = y2;
    xEnd = x1;
    yEnd = y1;
  }
  // Not negative after the swap, so y only steps by + 1 and x alone needs a sign.
  const int dy = yEnd - y;
  const int adx = std::abs(xEnd - x);
  const int sx = xEnd > x ? 1 : -1;
  const uint8_t c = uint8_t(colour);
  if (adx > dy) {
    // The minor step comes one pixel after the textbook midpoint form.
    int e = adx / 2;
    for (int i = 0; i <= adx; ++i) {
      Framebuffer[y * ScreenWidth + x] = c;
      x += sx;
      if (e < 0) {
        y += 1;
        e += adx;
      }
      e -= dy;
    }
  } else {
    // Steep lines and exact diagonals: with dy 2 and adx 1 the test sees e as -1, 0, -1, and the
    // three rows get x, x, x + 1.
    int e = -((dy + 1) / 2);
    for (int i = 0; i <= dy; ++i) {
      Framebuffer[y * ScreenWidth + x] = c;
      if (e >= 0) {
        e -= dy;
        x += sx;
      }
      y += 1;
      e += adx;
    }
  }
}

void ClearScreen() { std::memset(Framebuffer, 0, sizeof Framebuffer); }
