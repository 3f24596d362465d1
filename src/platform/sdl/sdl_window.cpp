// The picture on the real machine: a window that shows the framebuffer
// through the palette, stretched to the 4:3 of a VGA monitor.
#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <sys/stat.h>

#include "frontend/game_over.h"
#include "platform/machine.h"
#include "platform/platform.h"
#include "platform/sdl/sdl_geometry.h"
#include "platform/sdl/sdl_machine.h"

namespace {

uint8_t Mode = TextMode;
SDL_Window* Window = nullptr;
SDL_Renderer* Renderer = nullptr;
SDL_Texture* Source = nullptr;   // 320 x 200, the framebuffer in true colour
SDL_Texture* Stretched = nullptr;  // the whole-number stretch, scaled smoothly to the window
int StretchX = 0, StretchY = 0;
int MaxTextureW = 0, MaxTextureH = 0;
bool VideoFailed = false;

// What the window shows now, to skip presents that would change nothing.
uint8_t Shown[ScreenBytes];
bool Redraw = true;
int64_t LastPresent = 0;

void DestroyTextures() {
  if (Stretched) SDL_DestroyTexture(Stretched);
  if (Source) SDL_DestroyTexture(Source);
  Stretched = Source = nullptr;
  StretchX = StretchY = 0;
}

bool MakeSource() {
  Source = SDL_CreateTexture(Renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, ScreenWidth,
                             ScreenHeight);
  if (!Source) return false;
  SDL_SetTextureScaleMode(Source, SDL_ScaleModeNearest);
  return true;
}

// The stretch target follows the destination size; without render targets
// the picture goes straight to the window, unsmoothed.
void FitStretch(const PictureRect& dest) {
  if (!SDL_RenderTargetSupported(Renderer)) return;
  int fx = PreScaleFactor(dest.W, ScreenWidth, MaxTextureW);
  int fy = PreScaleFactor(dest.H, ScreenHeight, MaxTextureH);
  if (Stretched && fx == StretchX && fy == StretchY) return;
  if (Stretched) SDL_DestroyTexture(Stretched);
  Stretched = SDL_CreateTexture(Renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, ScreenWidth * fx,
                                ScreenHeight * fy);
  StretchX = fx;
  StretchY = fy;
  if (Stretched) SDL_SetTextureScaleMode(Stretched, SDL_ScaleModeLinear);
}

void FillSource() {
  uint32_t colours[256];
  for (int i = 0; i < 256; ++i) {
    uint32_t r = (Palette[i][0] * 255u + 31) / 63, g = (Palette[i][1] * 255u + 31) / 63,
             b = (Palette[i][2] * 255u + 31) / 63;
    colours[i] = 0xff000000u | r << 16 | g << 8 | b;
  }
  void* pixels;
  int pitch;
  if (SDL_LockTexture(Source, nullptr, &pixels, &pitch) != 0) return;
  for (int y = 0; y < ScreenHeight; ++y) {
    uint32_t* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(pixels) + y * pitch);
    const uint8_t* from = Framebuffer + y * ScreenWidth;
    for (int x = 0; x < ScreenWidth; ++x) row[x] = colours[from[x]];
  }
  SDL_UnlockTexture(Source);
}

bool OpenPicture() {
  if (VideoFailed) return false;
  // Without a display SDL would quietly fall back to drawing nowhere (its
  // offscreen driver), and would first try Wayland, which complains. With
  // no display named, only the console's own (KMS) is worth a try; a driver
  // the user names is taken as asked.
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  bool chosen = asked && *asked;
  if (!chosen && !SDL_getenv("DISPLAY") && !SDL_getenv("WAYLAND_DISPLAY")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "kmsdrm");
  bool up = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  const char* driver = up ? SDL_GetCurrentVideoDriver() : nullptr;
  if (up && !chosen && driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    up = false;
    SDL_SetError("no display");
  }
  if (!up) {
    std::fprintf(stderr, "blockwell: cannot open the game's window: no graphical display (%s)\n", SDL_GetError());
    VideoFailed = true;
    return false;
  }
  Window = SDL_CreateWindow("blockwell", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 960, 720,
                            SDL_WINDOW_RESIZABLE);
  // No vsync: presents happen inside the game's own waits and must not
  // stretch them.
  if (Window) Renderer = SDL_CreateRenderer(Window, -1, SDL_RENDERER_TARGETTEXTURE);
  if (Window && !Renderer) Renderer = SDL_CreateRenderer(Window, -1, 0);
  if (!Window || !Renderer || !MakeSource()) {
    std::fprintf(stderr, "blockwell: cannot open the game's window (%s)\n", SDL_GetError());
    ClosePicture();
    VideoFailed = true;
    return false;
  }
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(Renderer, &info) == 0) {
    MaxTextureW = info.max_texture_width;
    MaxTextureH = info.max_texture_height;
  }
  SDL_SetWindowMinimumSize(Window, ScreenWidth, ScreenHeight);
  SDL_ShowCursor(SDL_DISABLE);
  SDL_StartTextInput();
  Redraw = true;
  return true;
}

}  // namespace

bool PictureOpen() { return Renderer != nullptr; }

void ClosePicture() {
  DestroyTextures();
  if (Renderer) SDL_DestroyRenderer(Renderer);
  if (Window) SDL_DestroyWindow(Window);
  Renderer = nullptr;
  Window = nullptr;
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

uint8_t GetVideoMode() { return Mode; }

void SetVideoMode(uint8_t mode) {
  if (mode != GraphicsMode) {
    ClosePicture();
    Mode = mode;
    return;
  }
  if (!PictureOpen() && !OpenPicture()) {
    // Nothing to play on. The orderly way out stops the music first; it
    // sets a video mode again, which must not come back here.
    Mode = TextMode;
    static bool leaving = false;
    if (!leaving) {
      leaving = true;
      LeaveProgram();
    }
    return;
  }
  Mode = mode;
  std::memset(Framebuffer, 0, sizeof Framebuffer);
  LoadDefaultPalette();
  Redraw = true;
  PresentPicture(MicrosNow());
}

void PresentPicture(int64_t now) {
  LastPresent = now;
  if (!Renderer) return;
  if (!Redraw && !PaletteChanged && std::memcmp(Shown, Framebuffer, sizeof Shown) == 0) return;
  std::memcpy(Shown, Framebuffer, sizeof Shown);
  PaletteChanged = false;
  Redraw = false;

  int outW = 0, outH = 0;
  SDL_GetRendererOutputSize(Renderer, &outW, &outH);
  PictureRect dest = PictureDestination(outW, outH);
  SDL_SetRenderDrawColor(Renderer, 0, 0, 0, 255);
  SDL_RenderClear(Renderer);
  if (dest.W > 0 && dest.H > 0) {
    FillSource();
    FitStretch(dest);
    SDL_Texture* shown = Source;
    if (Stretched && SDL_SetRenderTarget(Renderer, Stretched) == 0) {
      SDL_RenderCopy(Renderer, Source, nullptr, nullptr);
      SDL_SetRenderTarget(Renderer, nullptr);
      shown = Stretched;
    }
    SDL_Rect to{dest.X, dest.Y, dest.W, dest.H};
    SDL_RenderCopy(Renderer, shown, nullptr, &to);
  }
  SDL_RenderPresent(Renderer);
}

void PresentIfDue(int64_t now) {
  if (now - LastPresent >= FrameMicros) PresentPicture(now);
}

int64_t NextPresentAt() { return LastPresent + FrameMicros; }

void HandleWindowEvent(const SDL_Event& event) {
  if (event.type == SDL_RENDER_DEVICE_RESET) {
    // The textures went with the device.
    DestroyTextures();
    MakeSource();
    Redraw = true;
    return;
  }
  if (event.type == SDL_RENDER_TARGETS_RESET) {
    Redraw = true;
    return;
  }
  if (event.type != SDL_WINDOWEVENT) return;
  switch (event.window.event) {
    case SDL_WINDOWEVENT_CLOSE:
      RequestInterrupt();
      break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SHOWN:
      Redraw = true;
      break;
    default:
      break;
  }
}

void ToggleFullScreen() {
  if (!Window) return;
  bool full = (SDL_GetWindowFlags(Window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  SDL_SetWindowFullscreen(Window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  Redraw = true;
}

void WriteScreenshot() {
  char name[32];
  for (int n = 0; n <= 9999; ++n) {
    std::snprintf(name, sizeof name, "blockwell-%04d.png", n);
    struct stat st;
    if (stat(name, &st) == 0) continue;
    if (!WriteScreenPng(name)) std::fprintf(stderr, "blockwell: cannot write %s\n", name);
    return;
  }
  std::fprintf(stderr, "blockwell: no free screenshot name left\n");
}
