// The picture in the page: the framebuffer through the palette into the
// 320 x 200 canvas, which the page's style stretches to 4:3, crisp.
#include <emscripten.h>

#include <cstdio>

#include "platform/backend.h"
#include "platform/game_inputs.h"
#include "platform/machine.h"
#include "platform/platform.h"
#include "platform/presents.h"
#include "platform/web/web_machine.h"

namespace {

uint8_t Mode = TextMode;
bool Open = false;
bool Windowless = false;

// The picture as canvas pixels (RGBA in memory order).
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

}  // namespace

// For the browser tests: the colours of the picture on the canvas (RGBA,
// by palette index), to tell a pixel's index through what the canvas shows.
extern "C" EMSCRIPTEN_KEEPALIVE const uint32_t* blockwell_test_colours() { return ShownColours; }

bool PictureOpen() { return Open; }

void ClosePicture() {
  Open = false;
  ShowCanvas(0);
}

uint8_t GetVideoMode() { return Mode; }

// A replay played for a verdict: the graphics mode shows no canvas.
void MachineWithoutPicture() { Windowless = true; }

void SetVideoMode(uint8_t mode) {
  Mode = mode;
  if (Windowless) {
    if (mode == GraphicsMode) StartPicture(MicrosNow());
    return;
  }
  if (mode != GraphicsMode) {
    ClosePicture();
    return;
  }
  Open = true;
  ShowCanvas(1);
  StartPicture(MicrosNow());
}

uint32_t BackendColour(uint8_t r, uint8_t g, uint8_t b) { return r | uint32_t(g) << 8 | uint32_t(b) << 16 | 0xff000000u; }

bool BackendPictureStale() { return false; }

// Only the band of rows that changed is converted and handed to the canvas:
// a falling piece is a few rows, not the whole picture.
void BackendDrawPicture(const ChangedRows& changed, const uint32_t* colours, bool) {
  for (int y = changed.First; y <= changed.Last; ++y) {
    if (!changed.Row[y]) continue;
    for (int x = y * ScreenWidth; x < (y + 1) * ScreenWidth; ++x) Pixels[x] = colours[ShownPicture[x]];
  }
  PutPicture(Pixels, ScreenWidth, ScreenHeight, changed.First, changed.Last);
}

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
