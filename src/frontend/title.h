// The title screen and its colour sweep.
#pragma once

#include <cstdint>

void ShowTitle();
void PulseTitle();
// What the title leaves in the palette, at once and without its picture:
// its colours captured, the fill darkened, one whole sweep down and up and
// the colours put back. The sweep's band leaves entry 80 black for good
// however a key cuts it short, so this is what every title leaves.
void TitleColoursAtOnce();

// Fills screen row y from one logo row, cells[1..288] (1 = outline), onto
// columns 11..298: outline in colour 1, the inside in colour y, the outside
// black. The inside flips only after an outline run exactly one cell wide.
void DrawTitleRow(const uint8_t cells[289], int16_t y);
