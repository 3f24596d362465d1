// The title screen and its colour sweep.
#pragma once

#include <cstdint>

void ShowTitle();
void PulseTitle();

// Fills screen row y from one logo row, cells[1..288] (1 = outline), onto
// columns 11..298: outline in colour 1, the inside in colour y, the outside
// black. The inside flips only after an outline run exactly one cell wide.
void DrawTitleRow(const uint8_t cells[289], int16_t y);
