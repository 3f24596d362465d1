#include "platform/sdl/sdl_scaler.h"

#include <cstring>

void BuildScaleTaps(ScaleTap* taps, int destination, int source, int factor) {
  if (destination <= 0 || source <= 0) return;
  if (factor < 1) factor = 1;
  // Lengths in units of 1/destination of a pre-scaled pixel, so every edge
  // is a whole number: destination pixel j covers [j * wide, (j + 1) * wide)
  // and source pixel k covers [k * block, (k + 1) * block).
  const int64_t wide = int64_t(factor) * source;
  const int64_t block = int64_t(factor) * destination;
  for (int j = 0; j < destination; ++j) {
    int64_t start = j * wide, end = start + wide;
    int64_t a = start / block, last = (end - 1) / block;
    ScaleTap& t = taps[j];
    t.A = int16_t(a);
    t.B = int16_t(a);
    t.Weight = 0;
    if (last == a) continue;
    if (last > a + 1) {
      // Only a picture smaller than its source covers three or more: the
      // pixel under its middle stands for them.
      t.A = t.B = int16_t((start + end) / 2 / block);
      continue;
    }
    // Straddles an edge: the share past it goes to the next source pixel.
    int64_t edge = (a + 1) * block;
    int64_t past = end - edge;
    int weight = int((past * 256 + wide / 2) / wide);
    if (weight <= 0) continue;
    t.B = int16_t(a + 1);
    if (weight >= 256) {
      t.A = t.B;
      continue;
    }
    t.Weight = int16_t(weight);
  }
}

int BuildScaleRuns(const ScaleTap* taps, int width, ScaleRun* runs) {
  int count = 0;
  for (int x = 0; x < width; ++x) {
    const ScaleTap& t = taps[x];
    if (t.Weight == 0 && count > 0) {
      ScaleRun& last = runs[count - 1];
      if (last.Tap.Weight == 0 && last.Tap.A == t.A) {
        ++last.Length;
        continue;
      }
    }
    runs[count++] = ScaleRun{int16_t(x), 1, t};
  }
  return count;
}

namespace {

// The plain whole-number stretch, the common case (960 wide: three each),
// with the count known to the compiler. Four source pixels at a time, each
// stored Factor times, written out so that the compiler makes each group of
// four stores one register shuffle and store (a loop over single pixels
// stays a store per pixel).
template <int Factor>
void ExpandRowBy(const uint32_t* source, int count, uint32_t* out) {
  int i = 0;
  for (; i + 4 <= count; i += 4, source += 4, out += 4 * Factor) {
    const uint32_t p[4] = {source[0], source[1], source[2], source[3]};
#pragma GCC unroll 4
    for (int k = 0; k < 4; ++k)
#pragma GCC unroll 8
      for (int j = 0; j < Factor; ++j) out[Factor * k + j] = p[k];
  }
  for (; i < count; ++i, ++source, out += Factor)
    for (int j = 0; j < Factor; ++j) out[j] = *source;
}

}  // namespace

int UniformRunLength(const ScaleRun* runs, int count) {
  if (count <= 0 || runs[0].Length > 6) return 0;
  for (int r = 0; r < count; ++r)
    if (runs[r].Tap.Weight || runs[r].Tap.A != r || runs[r].Length != runs[0].Length) return 0;
  return runs[0].Length;
}

void ExpandRowUniform(const uint32_t* source, int count, int length, uint32_t* out) {
  switch (length) {
    case 1: std::memcpy(out, source, size_t(count) * sizeof(uint32_t)); return;
    case 2: ExpandRowBy<2>(source, count, out); return;
    case 3: ExpandRowBy<3>(source, count, out); return;
    case 4: ExpandRowBy<4>(source, count, out); return;
    case 5: ExpandRowBy<5>(source, count, out); return;
    case 6: ExpandRowBy<6>(source, count, out); return;
    default: break;
  }
}

void ExpandRow(const uint32_t* source, const ScaleRun* runs, int count, uint32_t* out) {
  for (int r = 0; r < count; ++r) {
    const ScaleRun& run = runs[r];
    uint32_t* to = out + run.Start;
    if (run.Tap.Weight) {
      *to = BlendPixel(source[run.Tap.A], source[run.Tap.B], uint32_t(run.Tap.Weight));
      continue;
    }
    const uint32_t v = source[run.Tap.A];
    for (int j = 0; j < run.Length; ++j) to[j] = v;
  }
}

void BlendRows(const uint32_t* a, const uint32_t* b, int weight, int width, uint32_t* out) {
  if (weight <= 0) {
    std::memcpy(out, a, size_t(width) * sizeof(uint32_t));
    return;
  }
  // Byte by byte, the same sum as BlendPixel's: each fits in 16 bits, so
  // the compiler mixes a whole vector register of bytes at a time.
  const uint8_t* from = reinterpret_cast<const uint8_t*>(a);
  const uint8_t* next = reinterpret_cast<const uint8_t*>(b);
  uint8_t* to = reinterpret_cast<uint8_t*>(out);
  const uint16_t take = uint16_t(weight), keep = uint16_t(256 - weight);
  const size_t bytes = size_t(width) * sizeof(uint32_t);
  for (size_t i = 0; i < bytes; ++i) to[i] = uint8_t(uint16_t(from[i] * keep + next[i] * take) >> 8);
}
