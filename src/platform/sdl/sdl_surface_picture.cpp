#include "platform/sdl/sdl_surface_picture.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <utility>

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
// The window columns that show something of each source column: from
// ColumnFirst to ColumnEnd - 1.
std::vector<int> ColumnFirst, ColumnEnd;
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

void FindColumnReach() {
  ColumnFirst.assign(ScreenWidth, Dest.W);
  ColumnEnd.assign(ScreenWidth, 0);
  for (int j = 0; j < Dest.W; ++j)
    for (int s : {int(Columns[size_t(j)].A), int(Columns[size_t(j)].B)}) {
      ColumnFirst[size_t(s)] = std::min(ColumnFirst[size_t(s)], j);
      ColumnEnd[size_t(s)] = std::max(ColumnEnd[size_t(s)], j + 1);
    }
  // A picture narrower than its source shows some columns nowhere: a
  // stretch of them reaches from the column shown after to the one before.
  for (int s = ScreenWidth - 2; s >= 0; --s)
    ColumnFirst[size_t(s)] = std::min(ColumnFirst[size_t(s)], ColumnFirst[size_t(s) + 1]);
  for (int s = 1; s < ScreenWidth; ++s) ColumnEnd[size_t(s)] = std::max(ColumnEnd[size_t(s)], ColumnEnd[size_t(s) - 1]);
}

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
    FindColumnReach();
    Widened.resize(size_t(Dest.W) * 2);
  }
  SDL_Surface* drawn = Drawn();
  SDL_FillRect(drawn, nullptr, SDL_MapRGB(drawn->format, 0, 0, 0));
  return true;
}

// The groups of source row s a present needs in colours: where it or a row
// beside it changed (a mixed window row shows two source rows), and a group
// more on either side (a window column at a stretch's edge may mix in its
// neighbour).
GroupSet NeededGroups(int s, const ChangedRows& changed) {
  GroupSet near = changed.Groups[s];
  if (s > 0) near = near | changed.Groups[s - 1];
  if (s + 1 < ScreenHeight) near = near | changed.Groups[s + 1];
  const uint64_t lo = near.Bits[0], hi = near.Bits[1];
  GroupSet grown{{lo | lo << 1 | lo >> 1 | hi << 63, hi | hi << 1 | hi >> 1 | lo >> 63}};
  grown.Bits[1] &= WholeRow.Bits[1];
  return grown;
}

// Source row s in colours where the present needs it; made at most once a
// present.
const uint32_t* ColouredSourceRow(int s, const ChangedRows& changed, const uint32_t* colours) {
  uint32_t* row = Coloured[s & 1];
  if (ColouredRow[s & 1] == s) return row;
  const uint8_t* from = ShownPicture + s * ScreenWidth;
  ForEachStretch(NeededGroups(s, changed), [&](int start, int end) {
    for (int x = start; x < end; ++x) row[x] = colours[from[x]];
  });
  ColouredRow[s & 1] = s;
  return row;
}

// Source row s in colours, widened: where it changed when each pixel is
// copied whole across, else wholly (the mixed columns need their
// neighbours); made at most once a present.
const uint32_t* WidenedSourceRow(int s, const ChangedRows& changed, const uint32_t* colours) {
  uint32_t* out = &Widened[size_t(s & 1) * size_t(Dest.W)];
  if (WidenedRow[s & 1] == s) return out;
  const uint32_t* row = ColouredSourceRow(s, changed, colours);
  if (ColumnUniform)
    ForEachStretch(changed.Groups[s], [&](int start, int end) {
      ExpandRowUniform(row + start, end - start, ColumnUniform, out + start * ColumnUniform);
    });
  else
    ExpandRow(row, ColumnRuns.data(), ColumnRunCount, out);
  WidenedRow[s & 1] = s;
  return out;
}

// The window columns that show source columns start..end - 1: first..last - 1.
void WindowColumns(int start, int end, int& first, int& last) {
  if (ColumnUniform) {
    first = start * ColumnUniform;
    last = end * ColumnUniform;
  } else {
    first = ColumnFirst[size_t(start)];
    last = ColumnEnd[size_t(end - 1)];
  }
}

// Writes source columns start..end - 1 (window columns first..last - 1) of
// a window row that mixes two source rows (tap t) into out.
void DrawMixedStretch(const ScaleTap& t, int start, int end, int first, int last, const ChangedRows& changed,
                      const uint32_t* colours, uint32_t* out) {
  if (ColumnUniform) {
    // Each pixel is copied whole across, so the rows mix alike before the
    // copies as after, and only the source row's pixels are mixed.
    BlendRows(ColouredSourceRow(t.A, changed, colours) + start, ColouredSourceRow(t.B, changed, colours) + start,
              t.Weight, end - start, Mixed + start);
    ExpandRowUniform(Mixed + start, end - start, ColumnUniform, out + start * ColumnUniform);
    return;
  }
  if (last <= first) return;
  BlendRows(WidenedSourceRow(t.A, changed, colours) + first, WidenedSourceRow(t.B, changed, colours) + first, t.Weight,
            last - first, out + first);
}

// Writes the changed stretches of the window rows, and gathers them in
// bands. Returns the rows written.
int DrawRows(SDL_Surface* drawn, const ChangedRows& changed, const uint32_t* colours) {
  Bands.clear();
  WidenedRow[0] = WidenedRow[1] = -1;
  ColouredRow[0] = ColouredRow[1] = -1;
  int written = 0;
  for (int y = 0; y < Dest.H; ++y) {
    const ScaleTap& t = Rows[size_t(y)];
    const bool above = changed.Row[t.A], below = t.Weight && changed.Row[t.B];
    if (!above && !below) continue;
    uint32_t* out =
        reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(drawn->pixels) + size_t(Dest.Y + y) * size_t(drawn->pitch)) +
        Dest.X;
    int left = Dest.W, right = 0;
    auto reach = [&](int start, int end) {
      int first, last;
      WindowColumns(start, end, first, last);
      left = std::min(left, first);
      right = std::max(right, last);
      return std::pair{first, last};
    };
    if (!t.Weight) {
      // A copy of one source row: its stretches are widened once, then
      // copied to each window row that shows it.
      const uint32_t* wide = WidenedSourceRow(t.A, changed, colours);
      ForEachStretch(changed.Groups[t.A], [&](int start, int end) {
        const auto [first, last] = reach(start, end);
        if (last > first) std::memcpy(out + first, wide + first, size_t(last - first) * sizeof(uint32_t));
      });
    } else {
      // A mix of two: the stretches of either, each pixel once.
      ForEachStretch(changed.Groups[t.A] | changed.Groups[t.B], [&](int start, int end) {
        const auto [first, last] = reach(start, end);
        DrawMixedStretch(t, start, end, first, last, changed, colours, out);
      });
    }
    if (right <= left) continue;
    // Rows one under the other make one band, as wide as all their
    // stretches together: one hand-over to the display for each.
    SDL_Rect* band = Bands.empty() ? nullptr : &Bands.back();
    if (band && band->y + band->h == Dest.Y + y) {
      const int bandRight = std::max(band->x + band->w, Dest.X + right);
      band->x = std::min(band->x, Dest.X + left);
      band->w = bandRight - band->x;
      ++band->h;
    } else {
      Bands.push_back(SDL_Rect{Dest.X + left, Dest.Y + y, right - left, 1});
    }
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
