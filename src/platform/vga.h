// Written once, in vga.cpp. The picture as the game draws it: the VGA's
// 320 x 200 screen of palette indexes and its DAC. A port shows them (its
// backend reads ShownPicture and the palette, backend.h and presents.h).
#pragma once

#include <cstdint>

// The visible 320 x 200 screen, one palette index a byte. The game reads it
// back (the sideways test), so a pixel always reads what was last written.
constexpr int ScreenWidth = 320;
constexpr int ScreenHeight = 200;
constexpr int ScreenBytes = ScreenWidth * ScreenHeight;
extern uint8_t Framebuffer[ScreenBytes];

// The DAC: 256 entries of 6-bit red, green and blue.
void SetPaletteColor(uint8_t index, uint8_t r, uint8_t g, uint8_t b);
void GetPaletteColor(uint8_t index, uint8_t& r, uint8_t& g, uint8_t& b);
