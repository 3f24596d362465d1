// Draws the desktop icon: a 2 x 2 square of blocks in the start-up block
// style, in the colours of the default VGA palette. At 128 x 128 each tile
// pixel is 6 x 6 icon pixels, the blocks 60, the margin 4. Other sizes (the
// desktop's 48, 64 and 256, the page's 192 and 512) take the largest whole
// tile pixel that keeps the margin as wide or wider, so the blocks stay
// sharp; FILE.svg is the same picture as a vector one, 128 units across.
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "data/tiles.h"
#include "platform/machine.h"

namespace {

// Two blocks of ten tile pixels across and down.
constexpr int TileSpan = 20;

uint8_t ColourAt(int y, int x) { return TilePixel(11, y % 10 + 1, x % 10 + 1); }

void ColourBytes(uint8_t colour, uint8_t rgb[3]) {
  for (int k = 0; k < 3; ++k) rgb[k] = uint8_t((DefaultVgaPalette[colour][k] * 255 + 31) / 63);
}

bool WritePng(const char* path, int asked) {
  const unsigned size = unsigned(asked);
  const int pixel = asked * 3 / 64, margin = (asked - TileSpan * pixel) / 2;
  std::vector<uint8_t> rgba(size_t(size) * size * 4);
  for (int y = 0; y < TileSpan * pixel; ++y)
    for (int x = 0; x < TileSpan * pixel; ++x) {
      uint8_t* p = &rgba[(size_t(margin + y) * size + unsigned(margin + x)) * 4];
      ColourBytes(ColourAt(y / pixel, x / pixel), p);
      p[3] = 255;
    }
  FILE* out = std::fopen(path, "wb");
  if (!out) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) return false;
  png_init_io(png, out);
  png_set_IHDR(png, info, size, size, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (unsigned y = 0; y < size; ++y) png_write_row(png, &rgba[size_t(y) * size * 4]);
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return std::fclose(out) == 0;
}

// The 128 picture's geometry, a rectangle for each run of one colour along
// a row of tile pixels.
bool WriteSvg(const char* path) {
  FILE* out = std::fopen(path, "wb");
  if (!out) return false;
  std::fprintf(out,
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"128\" height=\"128\" viewBox=\"0 0 128 128\""
               " shape-rendering=\"crispEdges\">\n");
  for (int y = 0; y < TileSpan; ++y)
    for (int x = 0; x < TileSpan;) {
      const uint8_t colour = ColourAt(y, x);
      int end = x + 1;
      while (end < TileSpan && ColourAt(y, end) == colour) ++end;
      uint8_t rgb[3];
      ColourBytes(colour, rgb);
      std::fprintf(out, "<rect x=\"%d\" y=\"%d\" width=\"%d\" height=\"6\" fill=\"#%02x%02x%02x\"/>\n", 4 + 6 * x,
                   4 + 6 * y, 6 * (end - x), rgb[0], rgb[1], rgb[2]);
      x = end;
    }
  std::fprintf(out, "</svg>\n");
  return std::fclose(out) == 0;
}

bool EndsWith(const char* text, const char* end) {
  const size_t n = std::strlen(text), m = std::strlen(end);
  return n >= m && std::strcmp(text + n - m, end) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  const bool svg = argc == 2 && EndsWith(argv[1], ".svg");
  const int asked = argc == 3 ? std::atoi(argv[2]) : 128;
  if ((argc != 2 && argc != 3) || asked < 48 || asked > 1024 || asked % 16 != 0) {
    std::fprintf(stderr,
                 "usage: make-icon FILE.png [SIZE, a multiple of 16 from 48 to 1024; 128 unless given]\n"
                 "       make-icon FILE.svg\n");
    return 64;
  }
  return (svg ? WriteSvg(argv[1]) : WritePng(argv[1], asked)) ? 0 : 1;
}
