// Which rows of the picture a present must redraw: those whose pixels
// changed since the last present, and those showing a palette entry that
// changed. Free of any machine: it keeps its own copy of the picture as
// shown, which the drawing then reads.
#pragma once

#include <cstdint>

#include "platform/platform.h"

struct ChangedRows {
  bool Row[ScreenHeight];
  int Count;        // rows changed
  bool Turned;      // some colour of the palette differs from the one shown
  int First, Last;  // the first and last of them (First > Last when none)
};

// The picture as the screen shows it, one palette index a byte, and the
// palette it was shown with (6-bit components).
extern uint8_t ShownPicture[ScreenBytes];
extern uint8_t ShownPalette[256][3];

// True when the framebuffer or the palette differs from what was shown.
bool PictureChanged(const uint8_t* framebuffer, const uint8_t (*palette)[3]);

// Compares the framebuffer and the palette with what was shown, fills
// changed, and takes them as shown. With all, every row counts as changed
// (a new window, a new size).
void TakeChangedRows(const uint8_t* framebuffer, const uint8_t (*palette)[3], bool all, ChangedRows& changed);
