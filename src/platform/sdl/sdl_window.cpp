// The picture on the real machine: a window that shows the framebuffer
// through the palette, stretched to the 4:3 of a VGA monitor.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <vector>

#include "platform/interrupts.h"
#include "platform/machine.h"
#include "platform/platform.h"
#include "platform/sdl/sdl_colour_set.h"
#include "platform/sdl/sdl_geometry.h"
#include "platform/sdl/sdl_machine.h"
#include "platform/sdl/sdl_scaler.h"
#include "platform/sdl/sdl_trace.h"
#include "platform/sdl/sdl_xpicture.h"

namespace {

uint8_t Mode = TextMode;
SDL_Window* Window = nullptr;
bool VideoFailed = false;

// On X11 the server stretches the picture (sdl_xpicture.cpp). Elsewhere it
// is drawn on the processor straight into the window's own surface, with no
// OpenGL: a software renderer would cost far more than the stretch itself.
SDL_Surface* Target = nullptr;  // the window surface the tables were made for
SDL_Surface* Shadow = nullptr;  // 32-bit stand-in when the window's pixels are not 32-bit
int TargetW = 0, TargetH = 0;
uint32_t TargetFormat = 0;
PictureRect Dest{0, 0, 0, 0};

// The stretch for the current window size.
std::vector<ScaleTap> Columns, Rows;
std::vector<ScaleRun> ColumnRuns;
int ColumnRunCount = 0;
int ColumnUniform = 0;  // the copies of each source pixel when all are alike
// Two source rows widened to the destination width: the destination rows
// go down in order and need at most a row and the one below it.
std::vector<uint32_t> Widened;
int WidenedRow[2] = {-1, -1};
// Each row is looked at in vertical stripes, so that a palette turn on a
// background around a black well or panel redraws only the background:
// bit i of RowChanged[y] is stripe i of source row y.
constexpr int Stripes = 16;
constexpr int StripeWidth = ScreenWidth / Stripes;
constexpr uint32_t AllStripes = (1u << Stripes) - 1;
uint16_t RowChanged[ScreenHeight];
// The palette entries each stripe of the shown picture uses; a stripe whose
// pixels changed has its set made again only when a palette change asks.
ColourSet StripeColours[ScreenHeight][Stripes];
uint16_t StripeColoursStale[ScreenHeight];
// The destination columns that show each stripe.
int StripeFirst[Stripes], StripeLast[Stripes];
std::vector<SDL_Rect> Bands;

// The palette as pixels of the surface, rebuilt only when the palette changed.
uint32_t Colours[256];

// What the window shows now, to skip presents that would change nothing
// and redraw only the rows that changed.
uint8_t Shown[ScreenBytes];
bool Redraw = true;
int64_t LastPresent = 0;
bool Soon = false;

// The X server connection, to sleep on it directly (-1: not X11). An update
// waits for the server's answer, and X may hand over events with it, which
// then sit in the client's own queue where no sleep on the connection sees them.
int XConnection = -1;
bool EventsHeld = false;

// Builds the colour table, for the surface's format or (with none) the X
// server's shared image; returns the entries whose pixel differs.
ColourSet BuildColours(const SDL_PixelFormat* format) {
  ColourSet changed;
  for (int i = 0; i < 256; ++i) {
    const Uint8 r = Uint8((Palette[i][0] * 255u + 31) / 63), g = Uint8((Palette[i][1] * 255u + 31) / 63),
                b = Uint8((Palette[i][2] * 255u + 31) / 63);
    uint32_t c = format ? SDL_MapRGB(format, r, g, b) : XPictureColour(r, g, b);
    if (c != Colours[i]) changed.Add(uint8_t(i));
    Colours[i] = c;
  }
  return changed;
}

void ReleaseShadow() {
  if (Shadow) SDL_FreeSurface(Shadow);
  Shadow = nullptr;
}

// A new surface or a new size: new tables, black borders, everything drawn anew.
bool FitTarget(SDL_Surface* surface) {
  ReleaseShadow();
  Target = surface;
  TargetW = surface->w;
  TargetH = surface->h;
  TargetFormat = surface->format->format;
  if (surface->format->BytesPerPixel != 4) {
    Shadow = SDL_CreateRGBSurfaceWithFormat(0, surface->w, surface->h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!Shadow) return false;
  }
  Dest = PictureDestination(TargetW, TargetH);
  if (Dest.W > 0 && Dest.H > 0) {
    Columns.resize(size_t(Dest.W));
    Rows.resize(size_t(Dest.H));
    BuildScaleTaps(Columns.data(), Dest.W, ScreenWidth, PreScaleFactor(Dest.W, ScreenWidth, 0));
    BuildScaleTaps(Rows.data(), Dest.H, ScreenHeight, PreScaleFactor(Dest.H, ScreenHeight, 0));
    ColumnRuns.resize(size_t(Dest.W));
    ColumnRunCount = BuildScaleRuns(Columns.data(), Dest.W, ColumnRuns.data());
    ColumnUniform = UniformRunLength(ColumnRuns.data(), ColumnRunCount);
    for (int i = 0; i < Stripes; ++i) {
      StripeFirst[i] = Dest.W;
      StripeLast[i] = -1;
    }
    for (int x = 0; x < Dest.W; ++x) {
      const ScaleTap& t = Columns[size_t(x)];
      for (int i : {t.A / StripeWidth, t.B / StripeWidth}) {
        if (x < StripeFirst[i]) StripeFirst[i] = x;
        if (x > StripeLast[i]) StripeLast[i] = x;
      }
    }
    Widened.resize(size_t(Dest.W) * 2);
    Bands.reserve(size_t(Dest.H) * Stripes / 2);
  }
  SDL_Surface* drawn = Shadow ? Shadow : surface;
  SDL_FillRect(drawn, nullptr, SDL_MapRGB(drawn->format, 0, 0, 0));
  return true;
}

// Finds the stripes of the source rows whose picture changed: their bytes,
// or a colour they use. Returns how many rows changed.
int FindChangedRows(bool all, const ColourSet& changedColours) {
  const bool anyColour = !changedColours.Empty();
  int changed = 0;
  for (int y = 0; y < ScreenHeight; ++y) {
    const uint8_t* from = Framebuffer + y * ScreenWidth;
    uint8_t* shown = Shown + y * ScreenWidth;
    ColourSet* uses = StripeColours[y];
    uint32_t mask = 0;
    if (all) {
      mask = AllStripes;
    } else if (std::memcmp(from, shown, ScreenWidth) != 0) {
      for (int i = 0; i < Stripes; ++i)
        if (std::memcmp(from + i * StripeWidth, shown + i * StripeWidth, StripeWidth) != 0) mask |= 1u << i;
    }
    if (mask) {
      std::memcpy(shown, from, ScreenWidth);
      StripeColoursStale[y] |= uint16_t(mask);
    }
    if (anyColour && mask != AllStripes) {
      for (int i = 0; i < Stripes; ++i) {
        const unsigned bit = 1u << i;
        if (mask & bit) continue;
        if (StripeColoursStale[y] & bit) {
          uses[i] = ColoursOf(shown + i * StripeWidth, StripeWidth);
          StripeColoursStale[y] &= uint16_t(~bit);
        }
        if (uses[i].Meets(changedColours)) mask |= bit;
      }
    }
    RowChanged[y] = uint16_t(mask);
    changed += mask != 0;
  }
  return changed;
}

// Source row s in true colour, widened; made at most once a present.
const uint32_t* WidenedSourceRow(int s) {
  uint32_t* out = &Widened[size_t(s & 1) * size_t(Dest.W)];
  if (WidenedRow[s & 1] == s) return out;
  uint32_t row[ScreenWidth];
  const uint8_t* from = Shown + s * ScreenWidth;
  for (int x = 0; x < ScreenWidth; ++x) row[x] = Colours[from[x]];
  if (ColumnUniform)
    ExpandRowUniform(row, ScreenWidth, ColumnUniform, out);
  else
    ExpandRow(row, ColumnRuns.data(), ColumnRunCount, out);
  WidenedRow[s & 1] = s;
  return out;
}

// Writes the parts of the destination rows that show a changed stripe;
// collects them as rectangles for the update, a part that continues the
// same part of the row above growing its rectangle. Returns the rows written.
int DrawChangedRows(SDL_Surface* drawn) {
  Bands.clear();
  WidenedRow[0] = WidenedRow[1] = -1;
  int written = 0;
  // The rectangles the row above ended in, by their index in Bands.
  int open[Stripes], opened = 0;
  for (int y = 0; y < Dest.H; ++y) {
    const ScaleTap& t = Rows[size_t(y)];
    const unsigned mask = RowChanged[t.A] | (t.Weight ? RowChanged[t.B] : 0);
    if (!mask) {
      opened = 0;
      continue;
    }
    uint32_t* out =
        reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(drawn->pixels) + size_t(Dest.Y + y) * size_t(drawn->pitch)) +
        Dest.X;
    const uint32_t* a = WidenedSourceRow(t.A);
    const uint32_t* b = t.Weight ? WidenedSourceRow(t.B) : a;
    int now[Stripes], nowOpen = 0;
    ForEachBitRun(mask, Stripes, [&](int first, int last) {
      const int x0 = StripeFirst[first], x1 = StripeLast[last];
      if (x1 < x0) return;
      BlendRows(a + x0, b + x0, t.Weight, x1 - x0 + 1, out + x0);
      int found = -1;
      for (int k = 0; k < opened; ++k) {
        SDL_Rect& r = Bands[size_t(open[k])];
        if (r.x == Dest.X + x0 && r.w == x1 - x0 + 1 && r.y + r.h == Dest.Y + y) found = open[k];
      }
      if (found >= 0) {
        ++Bands[size_t(found)].h;
      } else {
        found = int(Bands.size());
        Bands.push_back(SDL_Rect{Dest.X + x0, Dest.Y + y, x1 - x0 + 1, 1});
      }
      now[nowOpen++] = found;
    });
    for (int k = 0; k < nowOpen; ++k) open[k] = now[k];
    opened = nowOpen;
    ++written;
  }
  return written;
}

// The present through the X server: the changed rows turned into true
// colour in the shared image, the server stretches them into the window.
// False when the server refused, and the software path takes over.
bool PresentOnServer(int64_t now) {
  int w = 0, h = 0;
  SDL_GetWindowSize(Window, &w, &h);
  const int fitted = FitXPicture(w, h);
  if (fitted < 0) {
    Redraw = true;
    return false;
  }
  const bool all = Redraw || fitted > 0;
  Redraw = false;
  const ColourSet changedColours = PaletteChanged || all ? BuildColours(nullptr) : ColourSet{};
  PaletteChanged = false;
  if (!XPictureVisible()) {
    if (all) ShowXPicture(nullptr, 0, true);
    return true;
  }
  if (FindChangedRows(all, changedColours) == 0 && !all) return true;
  // Only the changed stripes: the rest of the image still holds their
  // pixels in colours that did not change.
  for (int y = 0; y < ScreenHeight; ++y) {
    const unsigned mask = RowChanged[y];
    if (!mask) continue;
    uint32_t* out = XPictureRow(y);
    const uint8_t* from = Shown + y * ScreenWidth;
    ForEachBitRun(mask, Stripes, [&](int first, int last) {
      const int x0 = first * StripeWidth;
      ConvertRowUncached(from + x0, Colours, (last + 1 - first) * StripeWidth, out + x0);
    });
  }
  FinishUncachedRows();
  SourceRect rects[MaxPictureRects];
  const int count = ChangedRectangles(RowChanged, ScreenHeight, StripeWidth, rects, MaxPictureRects);
  const int rows = ShowXPicture(rects, count, all);
  if (rows < 0) {
    CloseXPicture();
    Redraw = true;
    return false;
  }
  EventsHeld = true;
  // The trace times what the player sees: the picture drawn, not just sent.
  if (TraceFile) FinishXPicture();
  TracePresent(rows, now);
  return true;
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
  // On X11 SDL opens an input method, which first reads the locale's whole
  // table of compose sequences: the better part of the start-up (20 ms and
  // more). The game takes only plain ASCII characters, which need no
  // composing, so it is given an empty table, unless the player named one.
  setenv("XCOMPOSEFILE", "/dev/null", 0);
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
  // X11 hands out a shared-memory image the server copies from. SDL would
  // rather put an OpenGL texture behind the window surface, which without a
  // graphics card is a software renderer many times dearer than the image.
  // Elsewhere (Wayland, KMS) SDL's own choice stands.
  if (driver && std::strcmp(driver, "x11") == 0) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  Window =
      SDL_CreateWindow("blockwell", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 960, 720, SDL_WINDOW_RESIZABLE);
  // The server's stretch when it can; then the window needs no surface.
  // BLOCKWELL_SOFTWARE_PICTURE=1 keeps the stretch here, for a slow server
  // and for comparing the two.
  const char* software = SDL_getenv("BLOCKWELL_SOFTWARE_PICTURE");
  const bool server = Window && !(software && *software && *software != '0') && OpenXPicture(Window);
  SDL_Surface* surface = Window && !server ? SDL_GetWindowSurface(Window) : nullptr;
  if (!Window || (!server && (!surface || !FitTarget(surface)))) {
    std::fprintf(stderr, "blockwell: cannot open the game's window (%s)\n", SDL_GetError());
    ClosePicture();
    VideoFailed = true;
    return false;
  }
  XConnection = XServerConnection(Window);
  SDL_SetWindowMinimumSize(Window, ScreenWidth, ScreenHeight);
  SDL_ShowCursor(SDL_DISABLE);
  SDL_StartTextInput();
  Redraw = true;
  return true;
}

}  // namespace

bool PictureOpen() { return Window != nullptr; }

void ClosePicture() {
  CloseXPicture();
  ReleaseShadow();
  Target = nullptr;
  if (Window) SDL_DestroyWindow(Window);
  Window = nullptr;
  XConnection = -1;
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
    TakeWayOut();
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
  Soon = false;
  if (!Window) return;
  // Cheap when nothing changed: one compare of the screen.
  if (!Redraw && !PaletteChanged && std::memcmp(Shown, Framebuffer, sizeof Shown) == 0) return;
  if (XPictureOpen() && PresentOnServer(now)) return;
  // The surface is made anew after a resize; its first use draws everything.
  SDL_Surface* surface = SDL_GetWindowSurface(Window);
  if (!surface) return;
  bool all = Redraw;
  if (surface != Target || surface->w != TargetW || surface->h != TargetH || surface->format->format != TargetFormat) {
    if (!FitTarget(surface)) return;
    all = true;
  }
  Redraw = false;
  SDL_Surface* drawn = Shadow ? Shadow : surface;
  const ColourSet changedColours = PaletteChanged || all ? BuildColours(drawn->format) : ColourSet{};
  PaletteChanged = false;
  if (Dest.W <= 0 || Dest.H <= 0) return;
  if (FindChangedRows(all, changedColours) == 0 && !all) return;

  if (SDL_MUSTLOCK(drawn) && SDL_LockSurface(drawn) != 0) return;
  int rows = DrawChangedRows(drawn);
  if (SDL_MUSTLOCK(drawn)) SDL_UnlockSurface(drawn);
  if (Shadow)
    for (SDL_Rect band : Bands) SDL_BlitSurface(Shadow, &band, surface, &band);
  if (all)
    SDL_UpdateWindowSurface(Window);
  else
    SDL_UpdateWindowSurfaceRects(Window, Bands.data(), int(Bands.size()));
  EventsHeld = true;
  TracePresent(rows, now);
}

void FinishPicture() {
  // The software path's update returns only once the server has copied it.
  FinishXPicture();
}

void PresentIfDue(int64_t now) {
  if (Soon || now - LastPresent >= FrameMicros) PresentPicture(now);
}

void ShowSoon() { Soon = true; }

int EventConnection() { return XConnection; }

bool TakeEventsHeld() {
  bool held = EventsHeld;
  EventsHeld = false;
  return held;
}

int64_t NextPresentAt() { return LastPresent + FrameMicros; }

void HandleWindowEvent(const SDL_Event& event) {
  if (event.type != SDL_WINDOWEVENT) return;
  switch (event.window.event) {
    case SDL_WINDOWEVENT_CLOSE: RequestInterrupt(); break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SHOWN: Redraw = true; break;
    default: break;
  }
}

void ToggleFullScreen() {
  if (!Window) return;
  bool full = (SDL_GetWindowFlags(Window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  SDL_SetWindowFullscreen(Window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  Redraw = true;
}

bool ReadWindowPixels(std::vector<uint32_t>& pixels, int& w, int& h) {
  if (!Window) return false;
  if (XPictureOpen()) {
    SDL_GetWindowSize(Window, &w, &h);
    pixels.resize(size_t(w) * size_t(h));
    return ReadXWindow(pixels.data(), w, h);
  }
  SDL_Surface* surface = SDL_GetWindowSurface(Window);
  if (!surface || surface->format->BytesPerPixel != 4) return false;
  w = surface->w;
  h = surface->h;
  pixels.resize(size_t(w) * size_t(h));
  for (int y = 0; y < h; ++y)
    std::memcpy(&pixels[size_t(y) * size_t(w)],
                static_cast<uint8_t*>(surface->pixels) + size_t(y) * size_t(surface->pitch), size_t(w) * 4);
  return true;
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
