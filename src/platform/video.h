// Written by each port. The video modes: the graphics mode is the picture
// (a window, a canvas), the text mode none.
#pragma once

#include <cstdint>

constexpr uint8_t GraphicsMode = 0x13;  // 320 x 200, 256 colours
constexpr uint8_t TextMode = 0x03;      // 80 x 25 colour text

// Video BIOS services 0Fh and 00h. Setting the graphics mode opens the
// picture, clears the Framebuffer and loads the default VGA palette; setting
// a text mode closes the picture again.
uint8_t GetVideoMode();
void SetVideoMode(uint8_t mode);
