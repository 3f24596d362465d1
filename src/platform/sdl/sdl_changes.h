// Which rows of the picture a present must redraw: those whose pixels
// changed since the last present, and those showing a palette entry that
// changed. Free of SDL: it keeps its own copy of the picture as shown.
#pragma once

#include <cstdint>

#include "platform/platform.h"

// Source columns Start..End - 1 of a row.
struct RowSpan {
  int16_t Start;
  int16_t End;
};

// A row is drawn again only where it changed: from its first changed pixel
// to its last, or where it shows a turned colour. A palette turn over a
// background marks a few long stretches of each row (the rest is the well
// and the panels); past this many the last one reaches to the end of the
// stretches.
constexpr int MaxRowSpans = 8;

struct ChangedRows {
  bool Row[ScreenHeight];
  // The stretches of each changed row to draw again, left to right.
  uint8_t SpanCount[ScreenHeight];
  RowSpan Spans[ScreenHeight][MaxRowSpans];
  int Count;        // rows changed
  int First, Last;  // the first and last of them (First > Last when none)
};

// The picture as the window shows it, one palette index a byte, and the
// palette it was shown with (6-bit components).
extern uint8_t ShownPicture[ScreenBytes];
extern uint8_t ShownPalette[256][3];

// True when the framebuffer or the palette differs from what was shown.
bool PictureChanged(const uint8_t* framebuffer, const uint8_t (*palette)[3]);

// Compares the framebuffer and the palette with what was shown, fills
// changed, and takes them as shown. With all, every row counts as changed
// whole (a new window, a new size).
void TakeChangedRows(const uint8_t* framebuffer, const uint8_t (*palette)[3], bool all, ChangedRows& changed);
