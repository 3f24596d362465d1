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

bool Same(const ColourSet& a, const ColourSet& b) { return std::memcmp(a.Bits, b.Bits, sizeof a.Bits) == 0; }

// Stretches of a row no more than this many groups apart are drawn as one:
// the few pixels between cost less than starting another stretch.
constexpr int JoinHoleGroups = 2;

// The groups of each row that show the colours of KeptTurned, found once
// and kept while the row's pixels and the turned colours stay the same: a
// background's colour cycle turns the same entries on every timer tick.
ColourSet KeptTurned{};
bool GroupsKept[ScreenHeight];
GroupSet Kept[ScreenHeight];

void AddGroups(GroupSet& s, int first, int end) {
  for (int g = first; g < end; ++g) s.Bits[g / 64] |= uint64_t(1) << (g % 64);
}

GroupSet FindTurned(const uint8_t* row, const bool turned[256]) {
  GroupSet found{};
  int last = -JoinHoleGroups - 2;  // the last group found
  for (int g = 0; g < RowGroups; ++g) {
    const uint8_t* p = row + g * GroupPixels;
    if (!(turned[p[0]] | turned[p[1]] | turned[p[2]] | turned[p[3]])) continue;
    // A small hole since the last one is filled.
    AddGroups(found, g - last - 1 <= JoinHoleGroups ? last + 1 : g, g + 1);
    last = g;
  }
  return found;
}

// From the first pixel of two rows that differs to the last; they differ.
GroupSet Differing(const uint8_t* a, const uint8_t* b) {
  int first = 0, last = ScreenWidth - 1;
  while (a[first] == b[first]) ++first;
  while (a[last] == b[last]) --last;
  GroupSet s{};
  AddGroups(s, first / GroupPixels, last / GroupPixels + 1);
  return s;
}

}  // namespace

bool PictureChanged(const uint8_t* framebuffer, const uint8_t (*palette)[3]) {
  return std::memcmp(ShownPicture, framebuffer, ScreenBytes) != 0 ||
         std::memcmp(ShownPalette, palette, sizeof ShownPalette) != 0;
}

void TakeChangedRows(const uint8_t* framebuffer, const uint8_t (*palette)[3], bool all, ChangedRows& changed) {
  ColourSet turned{};
  bool turnedIndex[256];
  bool anyTurned = false;
  for (int i = 0; i < 256; ++i) {
    turnedIndex[i] = std::memcmp(ShownPalette[i], palette[i], 3) != 0;
    if (!turnedIndex[i]) continue;
    turned.Bits[i >> 6] |= uint64_t(1) << (i & 63);
    anyTurned = true;
  }
  std::memcpy(ShownPalette, palette, sizeof ShownPalette);
  changed.Turned = anyTurned;
  if (anyTurned && !Same(turned, KeptTurned)) {
    KeptTurned = turned;
    std::memset(GroupsKept, 0, sizeof GroupsKept);
  }
  changed.Count = 0;
  changed.First = ScreenHeight;
  changed.Last = -1;
  for (int y = 0; y < ScreenHeight; ++y) {
    const uint8_t* from = framebuffer + y * ScreenWidth;
    uint8_t* shown = ShownPicture + y * ScreenWidth;
    GroupSet& groups = changed.Groups[y];
    groups = GroupSet{};
    if (all || std::memcmp(from, shown, ScreenWidth) != 0) {
      // New pixels: from the first that changed to the last, or the whole
      // row when colours turned too.
      groups = all || anyTurned ? WholeRow : Differing(from, shown);
      std::memcpy(shown, from, ScreenWidth);
      RowColoursStale[y] = true;
      GroupsKept[y] = false;
    } else if (anyTurned) {
      if (RowColoursStale[y]) RowColours[y] = ColoursOf(shown);
      RowColoursStale[y] = false;
      if (Meets(RowColours[y], turned)) {
        if (!GroupsKept[y]) Kept[y] = FindTurned(shown, turnedIndex);
        GroupsKept[y] = true;
        groups = Kept[y];
      }
    }
    changed.Row[y] = !Empty(groups);
    if (!changed.Row[y]) continue;
    ++changed.Count;
    if (y < changed.First) changed.First = y;
    changed.Last = y;
  }
}
