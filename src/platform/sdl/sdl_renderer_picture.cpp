#include "platform/sdl/sdl_renderer_picture.h"

#include <SDL.h>
#include <SDL_opengl.h>

#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/sdl/sdl_geometry.h"

namespace {

SDL_Renderer* Renderer = nullptr;
SDL_RendererInfo Info{};
SDL_Texture* Stream = nullptr;  // the picture itself, 320 x 200
SDL_Texture* Target = nullptr;  // the whole-number stretch of it
int OutW = 0, OutH = 0;         // the output the target was made for
SDL_Rect Dest{0, 0, 0, 0};
bool StreamStale = true;  // the stream texture holds nothing yet
PictureKind Kind = PictureKind::Smooth;

// The picture in colours, as the stream texture holds it: an update sends
// a band of rows from here.
uint32_t Converted[ScreenBytes];

bool SoftwareRasteriser() {
  if ((Info.flags & SDL_RENDERER_SOFTWARE) != 0 || std::strcmp(Info.name, "software") == 0) return true;
  if (std::strncmp(Info.name, "opengl", 6) != 0) return false;
  // The OpenGL renderers leave their context current: ask it who draws.
  using GetString = const GLubyte*(APIENTRY*)(GLenum);
  GetString getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const GLubyte* name = getString ? getString(GL_RENDERER) : nullptr;
  if (!name) return false;
  const char* text = reinterpret_cast<const char*>(name);
  for (const char* software : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer", "GDI Generic"})
    if (std::strstr(text, software)) return true;
  return false;
}

SDL_Texture* MakeTexture(int access, int w, int h, SDL_ScaleMode scale) {
  SDL_Texture* texture = SDL_CreateTexture(Renderer, SDL_PIXELFORMAT_ARGB8888, access, w, h);
  if (!texture) return nullptr;
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
  SDL_SetTextureScaleMode(texture, scale);
  return texture;
}

void DropTextures() {
  if (Target) SDL_DestroyTexture(Target);
  if (Stream) SDL_DestroyTexture(Stream);
  Target = Stream = nullptr;
  OutW = OutH = 0;
}

// The target for an output of w x h pixels: as many whole pixels a picture
// pixel as reach the destination, within the largest texture there is.
// Square pixels need no smoothing: the target is the destination's size.
bool FitOutput(int w, int h) {
  if (Target) SDL_DestroyTexture(Target);
  Target = nullptr;
  OutW = w;
  OutH = h;
  const PictureRect d = PictureDestination(w, h, Kind);
  Dest = SDL_Rect{d.X, d.Y, d.W, d.H};
  if (d.W <= 0 || d.H <= 0) return true;
  const int kx = PreScaleFactor(d.W, ScreenWidth, Info.max_texture_width);
  const int ky = PreScaleFactor(d.H, ScreenHeight, Info.max_texture_height);
  const bool whole = Kind == PictureKind::Pixels && ScreenWidth * kx == d.W && ScreenHeight * ky == d.H;
  Target = MakeTexture(SDL_TEXTUREACCESS_TARGET, ScreenWidth * kx, ScreenHeight * ky,
                       whole ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
  return Target != nullptr;
}

// The window drawn whole from the stream texture: the back buffer holds
// nothing certain after a present, so every frame is drawn complete.
void Compose() {
  SDL_SetRenderDrawColor(Renderer, 0, 0, 0, 255);
  if (Target) {
    SDL_SetRenderTarget(Renderer, Target);
    SDL_RenderCopy(Renderer, Stream, nullptr, nullptr);
    SDL_SetRenderTarget(Renderer, nullptr);
  }
  SDL_RenderClear(Renderer);
  if (Target) SDL_RenderCopy(Renderer, Target, nullptr, &Dest);
}

bool MakeStream() {
  Stream = MakeTexture(SDL_TEXTUREACCESS_STREAMING, ScreenWidth, ScreenHeight, SDL_ScaleModeNearest);
  StreamStale = true;
  return Stream != nullptr;
}

}  // namespace

bool MayHaveGraphicsCard() {
#if defined(__linux__)
  // Every graphics driver of Linux offers its card as a DRM render node.
  std::error_code failed;
  for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", failed))
    if (entry.path().filename().string().rfind("renderD", 0) == 0) return true;
  return false;
#else
  return true;
#endif
}

RendererFound OpenRendererPicture(SDL_Window* window, bool anyRasteriser) {
  CloseRendererPicture();
  Renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_TARGETTEXTURE);
  if (!Renderer) return RendererFound::None;
  const bool usable = SDL_GetRendererInfo(Renderer, &Info) == 0 && (Info.flags & SDL_RENDERER_TARGETTEXTURE) != 0;
  if (!usable || (!anyRasteriser && SoftwareRasteriser())) {
    CloseRendererPicture();
    return usable ? RendererFound::Rasteriser : RendererFound::None;
  }
  if (!MakeStream()) {
    CloseRendererPicture();
    return RendererFound::None;
  }
  return RendererFound::Card;
}

void CloseRendererPicture() {
  DropTextures();
  if (Renderer) SDL_DestroyRenderer(Renderer);
  Renderer = nullptr;
}

const char* RendererName() { return Renderer ? Info.name : ""; }

void SetRendererPictureKind(PictureKind kind) {
  Kind = kind;
  // Fitted anew at the next draw.
  OutW = OutH = 0;
}

void ResetRendererPicture() {
  DropTextures();
  MakeStream();
}

void DrawRendererPicture(const ChangedRows& changed, const uint32_t* colours, bool all) {
  if (!Renderer || !Stream) return;
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(Renderer, &w, &h) != 0) return;
  if (w != OutW || h != OutH) FitOutput(w, h);
  all = all || StreamStale;
  const int first = all ? 0 : changed.First, last = all ? ScreenHeight - 1 : changed.Last;
  if (first <= last) {
    for (int y = first; y <= last; ++y) {
      if (!all && !changed.Row[y]) continue;
      const uint8_t* from = ShownPicture + y * ScreenWidth;
      uint32_t* to = Converted + y * ScreenWidth;
      for (int x = 0; x < ScreenWidth; ++x) to[x] = colours[from[x]];
    }
    // One band from the first changed row to the last: one upload.
    const SDL_Rect band{0, first, ScreenWidth, last - first + 1};
    if (SDL_UpdateTexture(Stream, &band, Converted + first * ScreenWidth, ScreenWidth * 4) == 0) StreamStale = false;
  }
  Compose();
  SDL_RenderPresent(Renderer);
}

bool ReadRendererPixels(std::vector<uint32_t>& pixels, int& w, int& h) {
  if (!Renderer || SDL_GetRendererOutputSize(Renderer, &w, &h) != 0) return false;
  pixels.resize(size_t(w) * size_t(h));
  Compose();
  return SDL_RenderReadPixels(Renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), w * 4) == 0;
}
