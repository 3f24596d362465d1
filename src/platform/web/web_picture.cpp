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
#include "platform/platform.h"
#include "platform/presents.h"
#include "platform/wait_loop.h"
#include "platform/web/web_machine.h"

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

// The canvas's size follows the size it is shown at (the window, full
// screen, the page's zoom): the whole picture is drawn again from the
// picture kept, with no word to the game.
// clang-format off
EM_JS(void, StartPictureInPage, (int w, int h), {
  const canvas = document.getElementById('screen');
  const source = document.createElement('canvas');
  source.width = w;
  source.height = h;
  const picture = {
    canvas, source, scale: 1, image: null,
    sourceContext: source.getContext('2d', {alpha: false}),
    context: canvas.getContext('2d', {alpha: false, desynchronized: true}),
  };
  picture.draw = (first, rows) => {
    const k = picture.scale;
    picture.context.drawImage(source, 0, first, w, rows, 0, first * k, w * k, rows * k);
  };
  // From the size the canvas is shown at, times the device's pixels to a
  // CSS pixel (0 while it is not shown); a hair's breadth over a whole
  // multiple is that multiple.
  picture.fit = () => {
    const ratio = window.devicePixelRatio || 1;
    const box = canvas.getBoundingClientRect();
    const k = Math.max(1, Math.ceil(box.width * ratio / w - 1e-6), Math.ceil(box.height * ratio / h - 1e-6));
    if (k === picture.scale && canvas.width === w * k) return;
    picture.scale = k;
    canvas.width = w * k;
    canvas.height = h * k;
    picture.context.imageSmoothingEnabled = false;
    picture.draw(0, h);
  };
  new ResizeObserver(picture.fit).observe(canvas);
  // The device's pixels change on their own too (a window moved to another
  // screen).
  const watchRatio = () => {
    matchMedia(`(resolution: ${window.devicePixelRatio || 1}dppx)`).addEventListener('change', () => {
      picture.fit();
      watchRatio();
    }, {once: true});
  };
  watchRatio();
  Module.blockwellPicture = picture;
});
// clang-format on

// clang-format off
// Rows first to last of the picture into the canvas.
EM_JS(void, PutPicture, (const uint32_t* pixels, int w, int h, int first, int last), {
  const picture = Module.blockwellPicture;
  // When the page first showed a picture, for the page's figures.
  if (!Module.blockwellFirstPicture) Module.blockwellFirstPicture = performance.now();
  // The picture takes the pixels straight from the program's memory, with
  // no copy between; the view is made again if that memory was ever
  // replaced by a larger one.
  if (!picture.image || picture.image.data.buffer !== HEAPU8.buffer)
    picture.image = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, pixels, w * h * 4), w, h);
  picture.sourceContext.putImageData(picture.image, 0, 0, 0, first, w, last - first + 1);
  picture.draw(first, last - first + 1);
});
// clang-format on

// The screen kept awake (Screen Wake Lock) or let go. The browser lets go
// of it itself while the page is hidden; it is asked for again when the
// page is back, if it is still wanted.
// clang-format off
EM_JS(void, KeepAwakeInPage, (int on), {
  let lock = Module.blockwellWakeLock;
  if (!lock) {
    lock = Module.blockwellWakeLock = {wanted: false, sentinel: null, asking: false};
    lock.update = () => {
      if (lock.wanted && !lock.sentinel && !lock.asking && navigator.wakeLock && !document.hidden) {
        lock.asking = true;
        navigator.wakeLock.request('screen').then((sentinel) => {
          lock.asking = false;
          sentinel.addEventListener('release', () => {
            if (lock.sentinel === sentinel) lock.sentinel = null;
          });
          lock.sentinel = sentinel;
          lock.update();
        }, () => (lock.asking = false));
      } else if (!lock.wanted && lock.sentinel) {
        const sentinel = lock.sentinel;
        lock.sentinel = null;
        sentinel.release().catch(() => {});
      }
    };
    document.addEventListener('visibilitychange', lock.update);
  }
  lock.wanted = on !== 0;
  lock.update();
});
// clang-format on

// clang-format off
EM_JS(void, ToggleFullScreenInPage, (), {
  if (document.fullscreenElement) {
    document.exitFullscreen().catch(() => {});
  } else {
    const page = document.documentElement;
    if (page.requestFullscreen) page.requestFullscreen().catch(() => {});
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
