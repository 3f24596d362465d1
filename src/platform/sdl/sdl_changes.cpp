#include "platform/sdl/sdl_changes.h"

#include <cstring>

uint8_t ShownPicture[ScreenBytes];
uint8_t ShownPalette[256][3];

namespace {

// The palette entries a row uses, one bit each: a palette turn redraws only
// the rows that show a turned colour (the title's sweep, a menu background
// around its black panel).
struct ColourSet {
  uint64_t Bits[4];
};
ColourSet RowColours[ScreenHeight];

ColourSet ColoursOf(const uint8_t* row) {
  ColourSet set{};
  for (int x = 0; x < ScreenWidth; ++x) set.Bits[row[x] >> 6] |= uint64_t(1) << (row[x] & 63);
  return set;
}

bool Meets(const ColourSet& a, const ColourSet& b) {
  return ((a.Bits[0] & b.Bits[0]) | (a.Bits[1] & b.Bits[1]) | (a.Bits[2] & b.Bits[2]) | (a.Bits[3] & b.Bits[3])) != 0;
}

}  // namespace

bool PictureChanged(const uint8_t* framebuffer, const uint8_t (*palette)[3]) {
  return std::memcmp(ShownPicture, framebuffer, ScreenBytes) != 0 ||
         std::memcmp(ShownPalette, palette, sizeof ShownPalette) != 0;
}

void TakeChangedRows(const uint8_t* framebuffer, const uint8_t (*palette)[3], bool all, ChangedRows& changed) {
  ColourSet turned{};
  bool anyTurned = false;
  for (int i = 0; i < 256; ++i) {
    if (std::memcmp(ShownPalette[i], palette[i], 3) == 0) continue;
    turned.Bits[i >> 6] |= uint64_t(1) << (i & 63);
    anyTurned = true;
  }
  std::memcpy(ShownPalette, palette, sizeof ShownPalette);
  changed.Count = 0;
  changed.First = ScreenHeight;
  changed.Last = -1;
  for (int y = 0; y < ScreenHeight; ++y) {
    const uint8_t* from = framebuffer + y * ScreenWidth;
    uint8_t* shown = ShownPicture + y * ScreenWidth;
    bool row = all;
    if (all || std::memcmp(from, shown, ScreenWidth) != 0) {
      std::memcpy(shown, from, ScreenWidth);
      RowColours[y] = ColoursOf(shown);
      row = true;
    } else if (anyTurned) {
      row = Meets(RowColours[y], turned);
    }
    changed.Row[y] = row;
    if (!row) continue;
    ++changed.Count;
    if (y < changed.First) changed.First = y;
    changed.Last = y;
  }
}
