// Which rows of the picture a present must redraw: those whose pixels
// changed since the last present, and those showing a palette entry that
// changed. Free of SDL: it keeps its own copy of the picture as shown.
#pragma once

#include <bit>
#include <cstdint>

#include "platform/vga.h"

// A row is drawn again only where it changed, in groups of four pixels (a
// group's colours fill one vector register): from its first changed pixel
// to its last, or where it shows a turned colour. A palette turn over a
// background marks a few long stretches of each row; the rest is the well
// and the panels.
constexpr int GroupPixels = 4;
constexpr int RowGroups = ScreenWidth / GroupPixels;
static_assert(ScreenWidth % GroupPixels == 0 && RowGroups <= 128);

// Groups of a row, one bit each: bit g stands for pixels 4g..4g + 3.
struct GroupSet {
  uint64_t Bits[2];
};

// Every group of a row.
constexpr GroupSet WholeRow{{~uint64_t(0), ~uint64_t(0) >> (128 - RowGroups)}};

inline GroupSet operator|(const GroupSet& a, const GroupSet& b) {
  return GroupSet{{a.Bits[0] | b.Bits[0], a.Bits[1] | b.Bits[1]}};
}

inline bool Empty(const GroupSet& s) { return (s.Bits[0] | s.Bits[1]) == 0; }

// The first group from from on that is in the set (in is true) or out of
// it; RowGroups when there is none.
inline int NextGroup(const GroupSet& s, int from, bool in) {
  for (int w = from / 64; w < 2; ++w) {
    uint64_t bits = in ? s.Bits[w] : ~s.Bits[w];
    if (w == from / 64) bits &= ~uint64_t(0) << (from % 64);
    if (!bits) continue;
    const int g = w * 64 + std::countr_zero(bits);
    return g < RowGroups ? g : RowGroups;
  }
  return RowGroups;
}

// Calls each(start, end) for every stretch of the set's pixels, start..end
// - 1, left to right.
template <class Each>
void ForEachStretch(const GroupSet& s, Each each) {
  for (int g = NextGroup(s, 0, true); g < RowGroups;) {
    const int end = NextGroup(s, g, false);
    each(g * GroupPixels, end * GroupPixels);
    g = end < RowGroups ? NextGroup(s, end, true) : RowGroups;
  }
}

struct ChangedRows {
  bool Row[ScreenHeight];
  // The groups of each row to draw again (none for a row that stays).
  GroupSet Groups[ScreenHeight];
  int Count;        // rows changed
  bool Turned;      // some colour of the palette differs from the one shown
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
