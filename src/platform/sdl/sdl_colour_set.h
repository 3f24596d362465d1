// A set of palette entries, one bit each. Each stripe of the picture keeps
// the set of entries it shows, so after a palette change the stripes to
// redraw are found by a few word tests instead of a look at every pixel.
#pragma once

#include <cstdint>

struct ColourSet {
  uint64_t Bits[4] = {0, 0, 0, 0};

  void Add(uint8_t entry) { Bits[entry >> 6] |= uint64_t(1) << (entry & 63); }
  bool Empty() const { return (Bits[0] | Bits[1] | Bits[2] | Bits[3]) == 0; }
  bool Meets(const ColourSet& other) const {
    return ((Bits[0] & other.Bits[0]) | (Bits[1] & other.Bits[1]) | (Bits[2] & other.Bits[2]) |
            (Bits[3] & other.Bits[3])) != 0;
  }
};

// The entries that count pixels of indices show.
inline ColourSet ColoursOf(const uint8_t* indices, int count) {
  ColourSet set;
  for (int i = 0; i < count; ++i) set.Add(indices[i]);
  return set;
}
