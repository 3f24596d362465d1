/*
 * Writes the framebuffer to a PNG file through libpng, one byte a pixel with the palette beside
 * it.
 */
#include "platform/machine.h"
#include "platform/platform.h"

#include <cstdio>
#include <png.h>

// The picture as the player sees it: 320 x 200 indexed, with the current
// palette, each 6-bit component scaled to 8 bits by v * 255 / 63, rounded.
bool WriteScreenPng(const char* path) {
  FILE* out = std::fopen(path, "wb");
  if (!out) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // An error in a later libpng call jumps back to this setjmp, so one branch cleans up for all of
  // them and removes the partial file.
  if (!png || !info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(out);
    std::remove(path);
    return false;
  }
  png_init_io(png, out);
  png_set_IHDR(png, info, ScreenWidth, ScreenHeight, 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_color colours[256];
  for (int i = 0; i < 256; ++i) {
    // Adding 31, just under half of 63, rounds to the nearest: 32 gives 8191 / 63 = 130, and 63
    // gives 255.
    colours[i].red = png_byte((Palette[i][0] * 255 + 31) / 63);
    colours[i].green = png_byte((Palette[i][1] * 255 + 31) / 63);
    colours[i].blue = png_byte((Palette[i][2] * 255 + 31) / 63);
  }
  png_set_PLTE(png, info, colours, 256);
  png_write_info(png, info);
  for (int y = 0; y < ScreenHeight; ++y) png_write_row(png, Framebuffer + y * ScreenWidth);
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  // Closing writes out what stdio still buffers, so a failure here counts too.
  return std::fclose(out) == 0;
}
