/*
 * Centres the 320 x 200 picture in an output of any size, at a whole multiple or at 4:3, and picks
 * a whole enlargement factor for a source length.
 */
#include "platform/sdl/sdl_geometry.h"

#include "platform/vga.h"

PictureRect PictureDestination(int outputW, int outputH, PictureKind kind) {
  if (outputW <= 0 || outputH <= 0) return PictureRect{0, 0, 0, 0};
  if (kind == PictureKind::Pixels) {
    const int across = outputW / ScreenWidth, down = outputH / ScreenHeight;
    const int k = across < down ? across : down;
    // An output smaller than the picture gives k = 0 and falls through to the 4:3 fit.
    if (k >= 1) {
      const int w = ScreenWidth * k, h = ScreenHeight * k;
      return PictureRect{(outputW - w) / 2, (outputH - h) / 2, w, h};
    }
  }
  int w, h;
  if (int64_t(outputW) * 3 >= int64_t(outputH) * 4) {
    // Wider than 4:3: full height, bars left and right.
    h = outputH;
    w = int((int64_t(outputH) * 4 + 1) / 3);
    if (w > outputW) w = outputW;
  } else {
    w = outputW;
    h = int((int64_t(outputW) * 3 + 2) / 4);
    if (h > outputH) h = outputH;
  }
  return PictureRect{(outputW - w) / 2, (outputH - h) / 2, w, h};
}

// Rounds up, then steps down to the limit, but never below 1: 320 to 1000 gives 4, or 3 with a
// limit of 1000.
int PreScaleFactor(int destination, int source, int limit) {
  if (source <= 0) return 1;
  int factor = destination > source ? (destination + source - 1) / source : 1;
  if (limit > 0)
    while (factor > 1 && factor * source > limit) --factor;
  return factor;
}
