#include "platform/sdl/sdl_surface_picture.h"

#include <SDL.h>

#include <cstring>

#include "platform/sdl/sdl_geometry.h"
#include "platform/sdl/sdl_scaler.h"

namespace {

SDL_Window* Window = nullptr;
SDL_Surface* Target = nullptr;  // the window surface the tables were made for
SDL_Surface* Shadow = nullptr;  // 32-bit stand-in when the window's pixels are not 32-bit
int TargetW = 0, TargetH = 0;
uint32_t TargetFormat = 0;
PictureRect Dest{0, 0, 0, 0};
PictureKind Kind = PictureKind::Smooth;

// The stretch for the current size: a tap per window column and row.
std::vector<ScaleTap> Columns, Rows;
std::vector<ScaleRun> ColumnRuns;
int ColumnRunCount = 0;
int ColumnUniform = 0;  // the copies of each source pixel when all are alike
// Two source rows in colours, and widened to the window's width: the
// window rows go down in order and need at most a row and the one below it.
uint32_t Coloured[2][ScreenWidth];
int ColouredRow[2] = {-1, -1};
std::vector<uint32_t> Widened;
int WidenedRow[2] = {-1, -1};
// A blended row at the source's width, before it is widened.
uint32_t Mixed[ScreenWidth];
// The window rows drawn, as bands for the update.
std::vector<SDL_Rect> Bands;

void ReleaseShadow() {
  if (Shadow) SDL_FreeSurface(Shadow);
  Shadow = nullptr;
}

SDL_Surface* Drawn() { return Shadow ? Shadow : Target; }

// A new surface or a new size: new tables, black bars, everything drawn anew.
bool FitSurface(SDL_Surface* surface) {
  ReleaseShadow();
  Target = surface;
  TargetW = surface->w;
  TargetH = surface->h;
  TargetFormat = surface->format->format;
  if (surface->format->BytesPerPixel != 4) {
    Shadow = SDL_CreateRGBSurfaceWithFormat(0, surface->w, surface->h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!Shadow) return false;
  }
  Dest = PictureDestination(TargetW, TargetH, Kind);
  if (Dest.W > 0 && Dest.H > 0) {
    Columns.resize(size_t(Dest.W));
    Rows.resize(size_t(Dest.H));
    BuildScaleTaps(Columns.data(), Dest.W, ScreenWidth, PreScaleFactor(Dest.W, ScreenWidth, 0));
    BuildScaleTaps(Rows.data(), Dest.H, ScreenHeight, PreScaleFactor(Dest.H, ScreenHeight, 0));
    ColumnRuns.resize(size_t(Dest.W));
    ColumnRunCount = BuildScaleRuns(Columns.data(), Dest.W, ColumnRuns.data());
    ColumnUniform = UniformRunLength(ColumnRuns.data(), ColumnRunCount);
    Widened.resize(size_t(Dest.W) * 2);
  }
  SDL_Surface* drawn = Drawn();
  SDL_FillRect(drawn, nullptr, SDL_MapRGB(drawn->format, 0, 0, 0));
  return true;
}

// Source row s in colours; made at most once a present.
const uint32_t* ColouredSourceRow(int s, const uint32_t* colours) {
  uint32_t* row = Coloured[s & 1];
  if (ColouredRow[s & 1] == s) return row;
  const uint8_t* from = ShownPicture + s * ScreenWidth;
  for (int x = 0; x < ScreenWidth; ++x) row[x] = colours[from[x]];
  ColouredRow[s & 1] = s;
  return row;
}

// Source row s in colours, widened to the window; made at most once a present.
const uint32_t* WidenedSourceRow(int s, const uint32_t* colours) {
  uint32_t* out = &Widened[size_t(s & 1) * size_t(Dest.W)];
  if (WidenedRow[s & 1] == s) return out;
  const uint32_t* row = ColouredSourceRow(s, colours);
  if (ColumnUniform)
    ExpandRowUniform(row, ScreenWidth, ColumnUniform, out);
  else
    ExpandRow(row, ColumnRuns.data(), ColumnRunCount, out);
  WidenedRow[s & 1] = s;
  return out;
}

// Writes the window rows that show a changed source row, and gathers them
// in bands. Returns the rows written.
int DrawRows(SDL_Surface* drawn, const ChangedRows& changed, const uint32_t* colours) {
  Bands.clear();
  WidenedRow[0] = WidenedRow[1] = -1;
  ColouredRow[0] = ColouredRow[1] = -1;
  int written = 0;
  for (int y = 0; y < Dest.H; ++y) {
    const ScaleTap& t = Rows[size_t(y)];
    if (!changed.Row[t.A] && !(t.Weight && changed.Row[t.B])) continue;
    uint32_t* out =
        reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(drawn->pixels) + size_t(Dest.Y + y) * size_t(drawn->pitch)) +
        Dest.X;
    if (!t.Weight) {
      // A copy of one source row, widened once for every window row showing it.
      std::memcpy(out, WidenedSourceRow(t.A, colours), size_t(Dest.W) * sizeof(uint32_t));
    } else if (ColumnUniform) {
      // Each pixel is copied whole across, so the rows mix alike before the
      // copies as after, and only the source row's pixels are mixed.
      BlendRows(ColouredSourceRow(t.A, colours), ColouredSourceRow(t.B, colours), t.Weight, ScreenWidth, Mixed);
      ExpandRowUniform(Mixed, ScreenWidth, ColumnUniform, out);
    } else {
      BlendRows(WidenedSourceRow(t.A, colours), WidenedSourceRow(t.B, colours), t.Weight, Dest.W, out);
    }
    // Rows one under the other make one band: one hand-over to the display
    // for each.
    if (!Bands.empty() && Bands.back().y + Bands.back().h == Dest.Y + y)
      ++Bands.back().h;
    else
      Bands.push_back(SDL_Rect{Dest.X, Dest.Y + y, Dest.W, 1});
    ++written;
  }
  return written;
}

}  // namespace

bool OpenSurfacePicture(SDL_Window* window) {
  CloseSurfacePicture();
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  if (!surface || !FitSurface(surface)) {
    CloseSurfacePicture();
    return false;
  }
  Window = window;
  return true;
}

void CloseSurfacePicture() {
  ReleaseShadow();
  Target = nullptr;
  Window = nullptr;
}

void SetSurfacePictureKind(PictureKind kind) {
  Kind = kind;
  // Fitted anew now, so that the next present draws it so whole.
  TargetW = TargetH = 0;
  SurfaceChanged();
}

uint32_t SurfaceColour(uint8_t r, uint8_t g, uint8_t b) {
  SDL_Surface* drawn = Drawn();
  return drawn ? SDL_MapRGB(drawn->format, r, g, b) : 0;
}

bool SurfaceChanged() {
  if (!Window) return false;
  // The surface is made anew after a resize; the first look at it tells.
  SDL_Surface* surface = SDL_GetWindowSurface(Window);
  if (!surface) return false;
  if (surface == Target && surface->w == TargetW && surface->h == TargetH && surface->format->format == TargetFormat)
    return false;
  return FitSurface(surface);
}

void DrawSurfacePicture(const ChangedRows& changed, const uint32_t* colours, bool all) {
  if (!Window || !Target) return;
  SDL_Surface* drawn = Drawn();
  if (Dest.W <= 0 || Dest.H <= 0 || (changed.Count == 0 && !all)) return;
  if (SDL_MUSTLOCK(drawn) && SDL_LockSurface(drawn) != 0) return;
  DrawRows(drawn, changed, colours);
  if (SDL_MUSTLOCK(drawn)) SDL_UnlockSurface(drawn);
  if (Shadow)
    for (SDL_Rect band : Bands) SDL_BlitSurface(Shadow, &band, Target, &band);
  if (all)
    SDL_UpdateWindowSurface(Window);
  else
    SDL_UpdateWindowSurfaceRects(Window, Bands.data(), int(Bands.size()));
}

bool ReadSurfacePixels(std::vector<uint32_t>& pixels, int& w, int& h) {
  if (!Target) return false;
  w = Target->w;
  h = Target->h;
  pixels.resize(size_t(w) * size_t(h));
  return SDL_ConvertPixels(w, h, Target->format->format, Target->pixels, Target->pitch, SDL_PIXELFORMAT_ARGB8888,
                           pixels.data(), w * 4) == 0;
}
