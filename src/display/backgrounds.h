// The 31 background styles and the generators that paint them.
#pragma once

#include <cstdint>

// Callers set BackgroundStyle, 0 to 30, and then call DrawBackground without arguments; the score
// table borrows style 4 and puts the player's choice back afterwards.
extern int16_t BackgroundStyle;

void DrawBackground();
void DrawIndexPattern();
void DrawVerticalBands(int16_t base);
void DrawHorizontalBands(int16_t base);
void DrawShrinkingRectangles(int16_t first, int16_t limit, int16_t step, int16_t delayMs);
void DrawRays(int16_t first, int16_t limit, int16_t step);
void DrawNoise(int16_t range, int16_t base);
void DrawDiagonalStripes(int16_t first, int16_t limit, int16_t step);
