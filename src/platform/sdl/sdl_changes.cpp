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

// Stretches of a row closer than this are drawn as one: the few pixels
// between cost less than starting another stretch.
constexpr int SpanJoinGap = 24;

// The stretches of each row that show the colours of KeptTurned, found once
// and kept while the row's pixels and the turned colours stay the same: a
// background's colour cycle turns the same entries on every timer tick.
ColourSet KeptTurned{};
bool SpansKept[ScreenHeight];
uint8_t KeptCount[ScreenHeight];
RowSpan Kept[ScreenHeight][MaxRowSpans];

// Stretches start and end on whole groups of this many pixels: the
// stretch's loops then run in whole vector registers, with no odd pixels
// left over (the screen's width is a multiple of it).
constexpr int SpanAlign = 4;
static_assert(ScreenWidth % SpanAlign == 0);

RowSpan Aligned(int start, int end) {
  return RowSpan{int16_t(start / SpanAlign * SpanAlign), int16_t((end + SpanAlign - 1) / SpanAlign * SpanAlign)};
}

void AddSpan(RowSpan* spans, uint8_t& count, int start, int end) {
  const RowSpan span = Aligned(start, end);
  if (count > 0 && (span.Start - spans[count - 1].End < SpanJoinGap || count == MaxRowSpans)) {
    spans[count - 1].End = span.End;
    return;
  }
  spans[count++] = span;
}

uint8_t FindTurned(const uint8_t* row, const bool turned[256], RowSpan* spans) {
  uint8_t count = 0;
  for (int x = 0; x < ScreenWidth;) {
    if (!turned[row[x]]) {
      ++x;
      continue;
    }
    const int start = x;
    while (x < ScreenWidth && turned[row[x]]) ++x;
    AddSpan(spans, count, start, x);
  }
  return count;
}

// From the first pixel of two rows that differs to the last; they differ.
RowSpan Differing(const uint8_t* a, const uint8_t* b) {
  int first = 0, last = ScreenWidth - 1;
  while (a[first] == b[first]) ++first;
  while (a[last] == b[last]) --last;
  return Aligned(first, last + 1);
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
  if (anyTurned && !Same(turned, KeptTurned)) {
    KeptTurned = turned;
    std::memset(SpansKept, 0, sizeof SpansKept);
  }
  changed.Count = 0;
  changed.First = ScreenHeight;
  changed.Last = -1;
  for (int y = 0; y < ScreenHeight; ++y) {
    const uint8_t* from = framebuffer + y * ScreenWidth;
    uint8_t* shown = ShownPicture + y * ScreenWidth;
    RowSpan* spans = changed.Spans[y];
    uint8_t& count = changed.SpanCount[y];
    count = 0;
    if (all || std::memcmp(from, shown, ScreenWidth) != 0) {
      // New pixels: from the first that changed to the last, or the whole
      // row when colours turned too.
      spans[count++] = all || anyTurned ? RowSpan{0, ScreenWidth} : Differing(from, shown);
      std::memcpy(shown, from, ScreenWidth);
      RowColoursStale[y] = true;
      SpansKept[y] = false;
    } else if (anyTurned) {
      if (RowColoursStale[y]) RowColours[y] = ColoursOf(shown);
      RowColoursStale[y] = false;
      if (Meets(RowColours[y], turned)) {
        if (!SpansKept[y]) KeptCount[y] = FindTurned(shown, turnedIndex, Kept[y]);
        SpansKept[y] = true;
        count = KeptCount[y];
        std::memcpy(spans, Kept[y], sizeof(RowSpan) * count);
      }
    }
    changed.Row[y] = count > 0;
    if (count == 0) continue;
    ++changed.Count;
    if (y < changed.First) changed.First = y;
    changed.Last = y;
  }
}
