#include "platform/screen_png.h"

#include "platform/machine.h"
#include "platform/picture_file.h"
#include "platform/vga.h"

#include <cstdio>
#include <cstring>
#include <png.h>

namespace {

// Room for the largest picture there is: 64000 pixels and a filter byte a
// row stored with no compression at all, the palette and the chunks'
// framing come to under 66 KB.
constexpr size_t PngRoom = 96 * 1024;
uint8_t Png[PngRoom];

struct PngOut {
  size_t Size = 0;
};

void PutBytes(png_structp png, png_bytep bytes, png_size_t n) {
  auto* out = static_cast<PngOut*>(png_get_io_ptr(png));
  if (n > PngRoom - out->Size) png_error(png, "the picture does not fit");
  std::memcpy(Png + out->Size, bytes, n);
  out->Size += n;
}

void Flush(png_structp) {}

// The picture as the player sees it: 320 x 200 indexed, with the current
// palette, each 6-bit component scaled to 8 bits by v * 255 / 63, rounded.
// Its size in Png; 0 when libpng failed.
size_t EncodeScreenPng() {
  PngOut out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!png || !info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return 0;
  }
  png_set_write_fn(png, &out, PutBytes, Flush);
  png_set_IHDR(png, info, ScreenWidth, ScreenHeight, 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_color colours[256];
  for (int i = 0; i < 256; ++i) {
    colours[i].red = png_byte((Palette[i][0] * 255 + 31) / 63);
    colours[i].green = png_byte((Palette[i][1] * 255 + 31) / 63);
    colours[i].blue = png_byte((Palette[i][2] * 255 + 31) / 63);
  }
  png_set_PLTE(png, info, colours, 256);
  png_write_info(png, info);
  for (int y = 0; y < ScreenHeight; ++y) png_write_row(png, Framebuffer + y * ScreenWidth);
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return out.Size;
}

}  // namespace

FileWrite WriteScreenPngFile(const char* path, bool replace, std::string& why) {
  // Made whole in memory first: the file is written as the table is, a new
  // file of the program's own given the name once complete, so a failure
  // leaves nothing behind and never touches what stood at the path.
  const size_t size = EncodeScreenPng();
  if (!size) {
    why = "the picture could not be made";
    return FileWrite::Failed;
  }
  return replace ? WriteWholeFile(path, Png, size, true, why) : WriteNewWholeFile(path, Png, size, why);
}

bool WriteScreenPng(const char* path, char* why, size_t whyRoom) {
  std::string reason;
  const bool written = WriteScreenPngFile(path, true, reason) == FileWrite::Written;
  if (whyRoom) std::snprintf(why, whyRoom, "%s", reason.c_str());
  return written;
}
