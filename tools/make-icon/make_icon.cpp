// Draws the desktop icon: a 2 x 2 square of blocks in the start-up block
// style, each tile pixel 6 x 6 icon pixels, 128 x 128, in the colours of the
// default VGA palette. Other sizes (the page's 192 and 512) are drawn the
// same way at that scale: a multiple of 64, so a tile pixel stays whole.
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "data/tiles.h"
#include "platform/machine.h"

int main(int argc, char** argv) {
  const int asked = argc == 3 ? std::atoi(argv[2]) : 128;
  if ((argc != 2 && argc != 3) || asked < 64 || asked > 1024 || asked % 64 != 0) {
    std::fprintf(stderr, "usage: make-icon FILE.png [SIZE, a multiple of 64; 128 unless given]\n");
    return 64;
  }
  const unsigned size = unsigned(asked);
  // At 128: tile pixels of 6, blocks of 60, a margin of 4.
  const int pixel = asked * 3 / 64, block = 10 * pixel, margin = asked / 32;
  std::vector<uint8_t> rgba(size_t(size) * size * 4);
  for (int by = 0; by < 2; ++by)
    for (int bx = 0; bx < 2; ++bx)
      for (int y = 0; y < block; ++y)
        for (int x = 0; x < block; ++x) {
          uint8_t c = TilePixel(11, y / pixel + 1, x / pixel + 1);
          const unsigned row = unsigned(margin + by * block + y), column = unsigned(margin + bx * block + x);
          uint8_t* p = &rgba[(size_t(row) * size + column) * 4];
          for (int k = 0; k < 3; ++k) p[k] = uint8_t((DefaultVgaPalette[c][k] * 255 + 31) / 63);
          p[3] = 255;
        }
  FILE* out = std::fopen(argv[1], "wb");
  if (!out) return 1;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) return 1;
  png_init_io(png, out);
  png_set_IHDR(png, info, size, size, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (unsigned y = 0; y < size; ++y) png_write_row(png, &rgba[size_t(y) * size * 4]);
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return std::fclose(out) == 0 ? 0 : 1;
}
