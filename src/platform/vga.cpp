#include "platform/vga.h"

#include <array>
#include <cstring>

#include "platform/machine.h"

uint8_t Framebuffer[ScreenBytes];
uint8_t Palette[256][3];
bool PaletteChanged = true;

// The default 256-colour palette that the VGA BIOS loads with mode 13h:
// the 16 text colours, a 16-step grey ramp, 216 hues (nine groups of 24:
// high, medium and low intensity, each at high, medium and low saturation)
// and 8 black entries.
// clang-format off
static constexpr uint8_t TextColours[16][3] = {
    {0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},  {42, 0, 0},   {42, 0, 42},
    {42, 21, 0},  {42, 42, 42}, {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63},
    {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63}};
static constexpr uint8_t GreyRamp[16] = {0, 5, 8, 11, 14, 17, 20, 24, 28, 32, 36, 40, 45, 50, 56, 63};
// Per intensity and saturation, the five component levels from low to high.
static constexpr uint8_t HueLevels[3][3][5] = {
    {{0, 16, 31, 47, 63}, {31, 39, 47, 55, 63}, {45, 49, 54, 58, 63}},
    {{0, 7, 14, 21, 28}, {14, 17, 21, 24, 28}, {20, 22, 24, 26, 28}},
    {{0, 4, 8, 12, 16}, {8, 10, 12, 14, 16}, {11, 12, 13, 15, 16}}};

static constexpr std::array<std::array<uint8_t, 3>, 256> MakeDefaultPalette() {
  std::array<std::array<uint8_t, 3>, 256> p{};
  for (size_t i = 0; i < 16; ++i)
    for (size_t k = 0; k < 3; ++k) p[i][k] = TextColours[i][k];
  for (size_t i = 0; i < 16; ++i) p[16 + i] = {GreyRamp[i], GreyRamp[i], GreyRamp[i]};
  size_t entry = 32;
  for (int intensity = 0; intensity < 3; ++intensity) {
    for (int saturation = 0; saturation < 3; ++saturation) {
      const uint8_t* v = HueLevels[intensity][saturation];
      // The hue wheel from blue through magenta, red, yellow, green and cyan:
      // each of the 24 steps raises or lowers one component by one level.
      const int moves[6][2] = {{0, +1}, {2, -1}, {1, +1}, {0, -1}, {2, +1}, {1, -1}};
      int level[3] = {0, 0, 4};
      for (int side = 0; side < 6; ++side) {
        for (int step = 0; step < 4; ++step) {
          p[entry++] = {v[level[0]], v[level[1]], v[level[2]]};
          level[moves[side][0]] += moves[side][1];
        }
      }
    }
  }
  // Entries 248..255 stay black.
  return p;
}

static constexpr auto DefaultTable = MakeDefaultPalette();

const uint8_t DefaultVgaPalette[256][3] = {
#define ROW(i) {DefaultTable[i][0], DefaultTable[i][1], DefaultTable[i][2]}
#define ROW8(i) ROW(i), ROW(i + 1), ROW(i + 2), ROW(i + 3), ROW(i + 4), ROW(i + 5), ROW(i + 6), ROW(i + 7)
#define ROW64(i) ROW8(i), ROW8(i + 8), ROW8(i + 16), ROW8(i + 24), ROW8(i + 32), ROW8(i + 40), ROW8(i + 48), ROW8(i + 56)
    ROW64(0), ROW64(64), ROW64(128), ROW64(192)
#undef ROW64
#undef ROW8
#undef ROW
};
// clang-format on

void LoadDefaultPalette() {
  std::memcpy(Palette, DefaultVgaPalette, sizeof Palette);
  PaletteChanged = true;
}

void SetPaletteColor(uint8_t index, uint8_t r, uint8_t g, uint8_t b) {
  // The DAC keeps six bits of each component.
  Palette[index][0] = r & 63;
  Palette[index][1] = g & 63;
  Palette[index][2] = b & 63;
  PaletteChanged = true;
}

void GetPaletteColor(uint8_t index, uint8_t& r, uint8_t& g, uint8_t& b) {
  r = Palette[index][0];
  g = Palette[index][1];
  b = Palette[index][2];
}
