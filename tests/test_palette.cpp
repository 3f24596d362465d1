// The default VGA palette and the colour effects built on it.
#include "display/palette.h"
#include "platform/machine.h"
#include "support.h"

// Reads palette entries back after each effect and compares them with the default table or with
// literal colours. The cases treat a colour as three components from 0 to 63 and the palette as
// 256 entries. Cycling is checked inside and outside its range, and the title fade is checked by
// its colours, its limits and the clock time it takes.
class PaletteTest : public GameTest {};

// Packs the three output values into one array, so a whole colour can be compared in one
// expectation. The cast limits the index to 0..255.
static std::array<uint8_t, 3> Entry(int i) {
  uint8_t r, g, b;
  GetPaletteColor(uint8_t(i), r, g, b);
  return {r, g, b};
}

TEST_F(PaletteTest, StartsAsTheVgaBiosDefault) {
  struct Case {
    int index;
    std::array<uint8_t, 3> rgb;
  };
  // clang-format off
  const Case cases[] = {
      {0, {0, 0, 0}},      {1, {0, 0, 42}},     {6, {42, 21, 0}},    {7, {42, 42, 42}},   {9, {21, 21, 63}},
      {10, {21, 63, 21}},  {11, {21, 63, 63}},  {15, {63, 63, 63}},  {16, {0, 0, 0}},     {20, {14, 14, 14}},
      {23, {24, 24, 24}},  {31, {63, 63, 63}},  {32, {0, 0, 63}},    {36, {63, 0, 63}},   {40, {63, 0, 0}},
      {44, {63, 63, 0}},   {48, {0, 63, 0}},    {52, {0, 63, 63}},   {55, {0, 16, 63}},   {56, {31, 31, 63}},
      {64, {63, 31, 31}},  {80, {45, 45, 63}},  {86, {63, 45, 54}},  {99, {45, 63, 58}},  {103, {45, 49, 63}},
      {104, {0, 0, 28}},   {112, {28, 0, 0}},   {128, {14, 14, 28}}, {152, {20, 20, 28}}, {176, {0, 0, 16}},
      {184, {16, 0, 0}},   {200, {8, 8, 16}},   {210, {16, 12, 8}},  {224, {11, 11, 16}}, {247, {11, 12, 16}},
      {248, {0, 0, 0}},    {255, {0, 0, 0}},
  };
  // clang-format on
  for (const Case& c : cases) EXPECT_EQ(Entry(c.index), c.rgb) << "entry " << c.index;
}

TEST_F(PaletteTest, CycleMovesEachColourUpOneEntryAndWrapsAfterFourteen) {
  CyclePalette();
  EXPECT_EQ(Entry(87),
            (std::array<uint8_t, 3>{DefaultVgaPalette[86][0], DefaultVgaPalette[86][1], DefaultVgaPalette[86][2]}));
  EXPECT_EQ(Entry(86),
            (std::array<uint8_t, 3>{DefaultVgaPalette[99][0], DefaultVgaPalette[99][1], DefaultVgaPalette[99][2]}));
  for (int i = 88; i <= 99; ++i)
    EXPECT_EQ(Entry(i), (std::array<uint8_t, 3>{DefaultVgaPalette[i - 1][0], DefaultVgaPalette[i - 1][1],
                                                DefaultVgaPalette[i - 1][2]}));
  // With the call above this makes 14 steps, one full turn of the 14 entries 86..99, so the whole
  // palette must match the default again.
  for (int k = 1; k < 14; ++k) CyclePalette();
  for (int i = 0; i < 256; ++i)
    EXPECT_EQ(Entry(i),
              (std::array<uint8_t, 3>{DefaultVgaPalette[i][0], DefaultVgaPalette[i][1], DefaultVgaPalette[i][2]}))
        << "entry " << i;
}

TEST_F(PaletteTest, CycleTouchesOnlyItsRange) {
  // Five steps are no multiple of 14, so the cycle is caught away from its starting position.
  for (int k = 0; k < 5; ++k) CyclePalette();
  for (int i = 0; i < 256; ++i) {
    if (i >= 86 && i <= 99) continue;
    EXPECT_EQ(Entry(i),
              (std::array<uint8_t, 3>{DefaultVgaPalette[i][0], DefaultVgaPalette[i][1], DefaultVgaPalette[i][2]}));
  }
}

TEST_F(PaletteTest, FadeInRestoresTheCapturedColoursTopFirst) {
  CaptureTitleColours();
  // Blackens one entry more than the fade restores. Entry 80 must stay black, which pins the upper
  // limit at 79.
  for (int i = 45; i <= 80; ++i) SetPaletteColor(uint8_t(i), 0, 0, 0);
  int64_t start = HeadlessNow();
  FadeInTitleColours();
  // Entries 45..79 are 35 steps of 6000 clock units each, 210000 in all.
  EXPECT_EQ(HeadlessNow() - start, 35 * 6000);
  for (int i = 45; i <= 79; ++i)
    EXPECT_EQ(Entry(i),
              (std::array<uint8_t, 3>{DefaultVgaPalette[i][0], DefaultVgaPalette[i][1], DefaultVgaPalette[i][2]}));
  EXPECT_EQ(Entry(80), (std::array<uint8_t, 3>{0, 0, 0}));
}
