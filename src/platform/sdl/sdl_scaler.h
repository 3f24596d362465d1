// The picture's stretch, done on the processor: each source pixel grows to
// a whole-number block (nearest neighbour, so the pixels stay crisp), and
// the blocks are shrunk to the destination by a linear blend only where a
// destination pixel straddles two of them: the same picture a graphics card
// gives from a nearest pre-scale and a linear final scale. Plain C++ the
// compiler vectorises for whatever processor it builds for. Pure, so it is
// checked on its own.
#pragma once

#include <cstdint>

// One destination column (or row) of the stretch: the source pixel it comes
// from, the next one, and how much of the next one it takes, 0..256. With a
// weight of 0 the pixel is a plain copy of a.
struct ScaleTap {
  int16_t A;
  int16_t B;
  int16_t Weight;
};

// Fills taps[0..destination-1] for a side of source pixels shown on
// destination pixels, pre-scaled by the whole number factor (PreScaleFactor).
void BuildScaleTaps(ScaleTap* taps, int destination, int source, int factor);

// The byte-wise mix of two 32-bit pixels: weight 0 gives a, 256 gives b.
inline uint32_t BlendPixel(uint32_t a, uint32_t b, uint32_t weight) {
  uint32_t keep = 256 - weight;
  uint32_t low = ((a & 0x00ff00ffu) * keep + (b & 0x00ff00ffu) * weight) >> 8 & 0x00ff00ffu;
  uint32_t high = (((a >> 8) & 0x00ff00ffu) * keep + ((b >> 8) & 0x00ff00ffu) * weight) & 0xff00ff00u;
  return low | high;
}

// The column taps as runs: a stretch of destination pixels that all copy
// one source pixel, or a single blended pixel. Widening a row by runs
// stores each source pixel's copies in a tight loop.
struct ScaleRun {
  int16_t Start;
  int16_t Length;
  ScaleTap Tap;
};

// Fills runs (room for width of them) from taps[0..width-1]; returns how many.
int BuildScaleRuns(const ScaleTap* taps, int width, ScaleRun* runs);

// One source row of true colours widened to the destination by the column runs.
void ExpandRow(const uint32_t* source, const ScaleRun* runs, int count, uint32_t* out);

// The plain whole-number stretch (a destination a multiple of the source
// wide): each of count source pixels copied length times, in a loop the
// compiler can unroll. UniformRunLength tells whether runs are that, and
// how long (1..6; 0 when they are not).
int UniformRunLength(const ScaleRun* runs, int count);
void ExpandRowUniform(const uint32_t* source, int count, int length, uint32_t* out);
// A destination row between two widened rows.
void BlendRows(const uint32_t* a, const uint32_t* b, int weight, int width, uint32_t* out);
