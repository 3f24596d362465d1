// The 320 x 200 screen and its drawing primitives. Everything is drawn
// straight into the visible Framebuffer; nothing here clips except DrawLine,
// which drops a line with any end off the screen.
#pragma once

#include <cstdint>

#include "platform/platform.h"

extern uint8_t SavedVideoMode;

void EnterGraphicsMode();
void RestoreVideoMode();

void PutPixel(int16_t x, int16_t y, int16_t colour);
void DrawHLine(int16_t x1, int16_t x2, int16_t y, int16_t colour);
void DrawVLine(int16_t x, int16_t y1, int16_t y2, int16_t colour);
void DrawLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t colour);
void ClearScreen();

// The pixel at (x, y) as the sideways test and the tests read it.
inline uint8_t& Pixel(int x, int y) { return Framebuffer[y * ScreenWidth + x]; }
