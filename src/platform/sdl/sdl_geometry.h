// Where the picture goes in the window. Pure, so it can be checked on its own.
#pragma once

#include <cstdint>

#include "platform/settings_file.h"

struct PictureRect {
  int X, Y, W, H;
};

// Smooth: the 4:3 picture (each of the 320 x 200 pixels 1.2 times as tall
// as wide, as on the VGA monitor), as large as fits in an output of w x h
// pixels, centred, the rest black. Pixels: square pixels, each k x k
// output pixels for the largest whole k that fits, centred (a 16:10
// picture); an output too small for even one is given the smooth picture.
PictureRect PictureDestination(int outputW, int outputH, PictureKind kind = PictureKind::Smooth);

// The whole-number stretch of one side before the smooth final scale: the
// smallest that reaches the destination, so the final scale only shrinks,
// by less than one source pixel. At least 1, and no more than fits in limit
// pixels (0: no limit).
int PreScaleFactor(int destination, int source, int limit);
