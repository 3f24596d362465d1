// Placeholder until the background styles land.
#include "display/backgrounds.h"
#include "display/screen.h"
int16_t BackgroundStyle = 0;
void DrawBackground() {}
void DrawIndexPattern() {}
void DrawVerticalBands(int16_t) {}
void DrawHorizontalBands(int16_t) {}
void DrawShrinkingRectangles(int16_t, int16_t, int16_t, int16_t) { ClearScreen(); }
void DrawRays(int16_t, int16_t, int16_t) {}
void DrawNoise(int16_t, int16_t) {}
void DrawDiagonalStripes(int16_t, int16_t, int16_t) {}
