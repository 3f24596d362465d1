// The picture in the page: the framebuffer through the palette into a
// 320 x 200 picture, and from it into the canvas a whole number of times as
// large, by whole pixels without smoothing, as the desktop does: k x 320 by
// k x 200 device pixels, k the least that is at least as large as the
// canvas is shown. The browser shrinks that smoothly into the 4:3 rectangle
// of the page's style, so every game pixel comes out as wide as the next.
#include <emscripten.h>

#include <cstdio>

#include "platform/backend.h"
#include "platform/game_inputs.h"
#include "platform/machine.h"
#include "platform/picture_file.h"
#include "platform/presents.h"
#include "platform/vga.h"
#include "platform/video.h"
#include "platform/wait_loop.h"
#include "platform/web/web_clock.h"
#include "platform/web/web_picture.h"

// The page's side (page/library-picture.js).
extern "C" {
void StartPictureInPage(int w, int h);
void PutPicture(const uint32_t* pixels, int w, int h, int first, int last);
void KeepAwakeInPage(int on);
void ToggleFullScreenInPage();
void OfferFile(const char* path, const char* name);
}

namespace {

// A game's passes this recent keep the screen awake: the game's own waits
// (a drop, a row flashing) leave gaps between them, the menu has none.
constexpr int64_t AwakeAfterPassMicros = 2000000;

uint8_t Mode = TextMode;
bool Open = false;
bool Windowless = false;
bool Started = false;
bool Awake = false;

// The picture as canvas pixels (RGBA in memory order).
uint32_t Pixels[ScreenBytes];

int ScreenshotNumber = 0;

// clang-format off
EM_JS(void, ShowCanvas, (int shown), { document.body.classList.toggle('graphics', shown != 0); });
// clang-format on

// Less motion, where the page asks for it (its setting, or the device's
// own): the palette's flows and sweeps shown twice a second.
constexpr int64_t ReducedMotionTurnMicros = 500000;

// clang-format off
EM_JS(int, ReduceMotionInPage, (), { return Module.blockwellReduceMotion ? 1 : 0; });
// clang-format on

}  // namespace

// For the browser tests: the colours of the picture on the canvas (RGBA,
// by palette index), to tell a pixel's index through what the canvas shows.
extern "C" EMSCRIPTEN_KEEPALIVE const uint32_t* blockwell_test_colours() { return ShownColours; }
// And the picture as the game drew it, by palette index, to read what it
// shows (a piece's row, the clocks) as one with the time.
extern "C" EMSCRIPTEN_KEEPALIVE const uint8_t* blockwell_test_framebuffer() { return Framebuffer; }

bool PictureOpen() { return Open; }

void ClosePicture() {
  Open = false;
  ShowCanvas(0);
  KeepScreenAwake(MicrosNow());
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
  if (!Started) StartPictureInPage(ScreenWidth, ScreenHeight);
  SlowColourTurns(ReduceMotionInPage() ? ReducedMotionTurnMicros : 0);
  Started = true;
  Open = true;
  ShowCanvas(1);
  StartPicture(MicrosNow());
}

void KeepScreenAwake(int64_t now) {
  const bool wanted = Open && !GameHeld() && LastPacedPassAt() > now - AwakeAfterPassMicros;
  if (wanted == Awake) return;
  Awake = wanted;
  KeepAwakeInPage(wanted ? 1 : 0);
}

uint32_t BackendColour(uint8_t r, uint8_t g, uint8_t b) {
  return r | uint32_t(g) << 8 | uint32_t(b) << 16 | 0xff000000u;
}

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

// The page's setting changed.
extern "C" EMSCRIPTEN_KEEPALIVE void blockwell_reduce_motion(int on) {
  SlowColourTurns(on ? ReducedMotionTurnMicros : 0);
}

void OfferScreenshot() {
  constexpr const char* path = "/tmp/blockwell-screenshot.png";
  char why[160];
  if (!WriteScreenPng(path, why, sizeof why)) {
    std::fprintf(stderr, "blockwell: cannot write the screenshot: %s\n", why);
    return;
  }
  char name[32];
  std::snprintf(name, sizeof name, "blockwell-%04d.png", ScreenshotNumber);
  ScreenshotNumber = (ScreenshotNumber + 1) % 10000;
  OfferFile(path, name);
}
