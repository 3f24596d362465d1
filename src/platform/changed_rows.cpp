#include "platform/changed_rows.h"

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
// A row whose pixels changed has its set made again only when a palette
// turn asks: most presents change pixels and no colour, or the reverse.
bool RowColoursStale[ScreenHeight];

ColourSet ColoursOf(const uint8_t* row) {
  bool used[256] = {};
  for (int x = 0; x < ScreenWidth; ++x) used[row[x]] = true;
  ColourSet set{};
  for (int i = 0; i < 256; ++i) set.Bits[i >> 6] |= uint64_t(used[i]) << (i & 63);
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
  changed.Turned = anyTurned;
  changed.Count = 0;
  changed.First = ScreenHeight;
  changed.Last = -1;
  for (int y = 0; y < ScreenHeight; ++y) {
    const uint8_t* from = framebuffer + y * ScreenWidth;
    uint8_t* shown = ShownPicture + y * ScreenWidth;
    bool row = all;
    if (all || std::memcmp(from, shown, ScreenWidth) != 0) {
      std::memcpy(shown, from, ScreenWidth);
      RowColoursStale[y] = true;
      row = true;
    } else if (anyTurned) {
      if (RowColoursStale[y]) RowColours[y] = ColoursOf(shown);
      RowColoursStale[y] = false;
      row = Meets(RowColours[y], turned);
    }
    changed.Row[y] = row;
    if (!row) continue;
    ++changed.Count;
    if (y < changed.First) changed.First = y;
    changed.Last = y;
  }
}
