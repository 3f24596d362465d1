// The picture in the page: the framebuffer through the palette into the
// 320 x 200 canvas, which the page's style stretches to 4:3, crisp.
#include <emscripten.h>

#include <cstdio>
#include <cstring>

#include "platform/machine.h"
#include "platform/platform.h"
#include "platform/web/web_machine.h"

namespace {

uint8_t Mode = TextMode;
bool Open = false;

// What the canvas shows now, to skip presents that would change nothing.
uint8_t Shown[ScreenBytes];
bool Redraw = true;
int64_t LastPresent = 0;
bool Soon = false;

// The palette as canvas pixels (RGBA in memory order), and the picture.
uint32_t Colours[256];
uint32_t Pixels[ScreenBytes];

int ScreenshotNumber = 0;

// clang-format off
EM_JS(void, ShowCanvas, (int shown), { document.body.classList.toggle('graphics', shown != 0); });
// clang-format on

// clang-format off
// Rows first to last of the picture into the canvas.
EM_JS(void, PutPicture, (const uint32_t* pixels, int w, int h, int first, int last), {
  if (!Module.blockwellPicture) {
    const canvas = document.getElementById('screen');
    const context = canvas.getContext('2d', {alpha: false, desynchronized: true});
    Module.blockwellPicture = {context, image: null};
  }
  const picture = Module.blockwellPicture;
  // When the page first showed a picture, for the page's figures.
  if (!Module.blockwellFirstPicture) Module.blockwellFirstPicture = performance.now();
  // The canvas takes the pixels straight from the program's memory, with
  // no copy between; the view is made again if that memory was ever
  // replaced by a larger one.
  if (!picture.image || picture.image.data.buffer !== HEAPU8.buffer)
    picture.image = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, pixels, w * h * 4), w, h);
  picture.context.putImageData(picture.image, 0, 0, 0, first, w, last - first + 1);
});
// clang-format on

// clang-format off
EM_JS(void, ToggleFullScreenInPage, (), {
  if (document.fullscreenElement) {
    document.exitFullscreen().catch(() => {});
  } else {
    const stage = document.getElementById('stage');
    if (stage.requestFullscreen) stage.requestFullscreen().catch(() => {});
  }
});
// clang-format on

// The file becomes a download, and is gone from the page's own files.
// clang-format off
EM_JS(void, OfferFile, (const char* path, const char* name), {
  const file = UTF8ToString(path);
  const bytes = FS.readFile(file);
  FS.unlink(file);
  const link = document.createElement('a');
  link.href = URL.createObjectURL(new Blob([bytes], {
    type:
      'image/png'
  }));
  link.download = UTF8ToString(name);
  document.body.appendChild(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(link.href), 10000);
});
// clang-format on

// Makes the colour table anew; marks the entries whose colour changed and
// returns whether any did.
bool BuildColours(bool changed[256]) {
  bool any = false;
  for (int i = 0; i < 256; ++i) {
    uint32_t r = (Palette[i][0] * 255u + 31) / 63, g = (Palette[i][1] * 255u + 31) / 63,
             b = (Palette[i][2] * 255u + 31) / 63;
    uint32_t c = r | g << 8 | b << 16 | 0xff000000u;
    changed[i] = c != Colours[i];
    any = any || changed[i];
    Colours[i] = c;
  }
  return any;
}

// A row must be drawn again when its pixels changed, or a colour it uses.
bool RowChanged(int y, bool all, bool anyColour, const bool changedColours[256]) {
  const uint8_t* now = Framebuffer + y * ScreenWidth;
  const uint8_t* shown = Shown + y * ScreenWidth;
  if (all || std::memcmp(now, shown, ScreenWidth) != 0) return true;
  if (!anyColour) return false;
  for (int x = 0; x < ScreenWidth; ++x)
    if (changedColours[now[x]]) return true;
  return false;
}

}  // namespace

// For the browser tests: the colours of the picture on the canvas (RGBA,
// by palette index), to tell a pixel's index through what the canvas shows.
extern "C" EMSCRIPTEN_KEEPALIVE const uint32_t* blockwell_test_colours() { return Colours; }

bool PictureOpen() { return Open; }

void ClosePicture() {
  Open = false;
  ShowCanvas(0);
}

uint8_t GetVideoMode() { return Mode; }

void SetVideoMode(uint8_t mode) {
  Mode = mode;
  if (mode != GraphicsMode) {
    ClosePicture();
    return;
  }
  Open = true;
  std::memset(Framebuffer, 0, sizeof Framebuffer);
  LoadDefaultPalette();
  Redraw = true;
  ShowCanvas(1);
  PresentPicture(MicrosNow());
}

bool PresentWaiting() {
  return Open && (Redraw || Soon || PaletteChanged || std::memcmp(Shown, Framebuffer, sizeof Shown) != 0);
}

void PresentPicture(int64_t now) {
  Soon = false;
  if (!Open) return;
  bool changedColours[256] = {};
  bool anyColour = (PaletteChanged || Redraw) && BuildColours(changedColours);
  bool all = Redraw;
  PaletteChanged = false;
  Redraw = false;
  // Only the band of rows that changed is converted and handed to the
  // canvas: a falling piece is a few rows, not the whole picture. The rows'
  // compare is the whole cost when nothing changed, and it is made once.
  int first = -1, last = -1;
  for (int y = 0; y < ScreenHeight; ++y) {
    if (!RowChanged(y, all, anyColour, changedColours)) continue;
    if (first < 0) first = y;
    last = y;
    const int row = y * ScreenWidth;
    std::memcpy(Shown + row, Framebuffer + row, ScreenWidth);
    for (int x = row; x < row + ScreenWidth; ++x) Pixels[x] = Colours[Shown[x]];
  }
  // Nothing, or only colours no pixel shows. Only a present that shows
  // something starts the next frame's wait, so a change made just after a
  // look that found nothing is shown at once.
  if (first < 0) return;
  LastPresent = now;
  PutPicture(Pixels, ScreenWidth, ScreenHeight, first, last);
}

void PresentIfDue(int64_t now) {
  if (Soon || now - LastPresent >= FrameMicros) PresentPicture(now);
}

void ShowSoon() { Soon = true; }

int64_t NextPresentAt() { return LastPresent + FrameMicros; }

void ToggleFullScreen() { ToggleFullScreenInPage(); }

void OfferScreenshot() {
  constexpr const char* path = "/tmp/blockwell-screenshot.png";
  if (!WriteScreenPng(path)) {
    std::fprintf(stderr, "blockwell: cannot write the screenshot\n");
    return;
  }
  char name[32];
  std::snprintf(name, sizeof name, "blockwell-%04d.png", ScreenshotNumber);
  ScreenshotNumber = (ScreenshotNumber + 1) % 10000;
  OfferFile(path, name);
}
