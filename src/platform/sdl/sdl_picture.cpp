/*
 * Setting the graphics mode opens a window and picks one of two ways to draw in it; setting any
 * other mode closes both. The choice is made once per opening and kept in InUse, which colours,
 * drawing, the stale check and pixel reading all consult. Window and InUse are cleared together on
 * closing, so the next opening chooses afresh.
 */
#include "platform/sdl/sdl_picture.h"

#include <SDL.h>

#include <cstdio>
#include <cstring>

#include "platform/backend.h"
#include "platform/game_inputs.h"
#include "platform/machine.h"
#include "platform/presents.h"
#include "platform/sdl/sdl_clock.h"
#include "platform/sdl/sdl_gamepad.h"
#include "platform/sdl/sdl_remembered.h"
#include "platform/sdl/sdl_renderer_picture.h"
#include "platform/sdl/sdl_surface_picture.h"
#include "platform/sdl/sdl_trace.h"
#include "platform/sdl/sdl_window.h"
#include "platform/video.h"

namespace {

// None has two meanings: no preference when AskedPath returns it, no picture open when InUse holds
// it.
enum class Path { None, Renderer, Software };

uint8_t Mode = TextMode;
SDL_Window* Window = nullptr;
Path InUse = Path::None;
// Set by the first failed opening and not cleared again, so later attempts give up at once.
bool VideoFailed = false;
// A replay played for a verdict: the graphics mode opens no window.
bool Windowless = false;

// BLOCKWELL_PICTURE: "renderer" or "software" takes that path; anything
// else leaves it to the machine.
Path AskedPath() {
  // The match is exact: "Renderer" with a capital counts as unset.
  const char* asked = SDL_getenv("BLOCKWELL_PICTURE");
  if (asked && std::strcmp(asked, "renderer") == 0) return Path::Renderer;
  if (asked && std::strcmp(asked, "software") == 0) return Path::Software;
  return Path::None;
}

bool OpenPicture() {
  if (VideoFailed) return false;
  if (!StartVideo()) {
    VideoFailed = true;
    return false;
  }
  StartGamepads();
  const Path asked = AskedPath();
  Window = CreateGameWindow();
  // Asking for the renderer by name skips the graphics card check; asking for software skips this
  // whole step.
  if (Window && (asked == Path::Renderer || (asked == Path::None && MayHaveGraphicsCard()))) {
    switch (OpenRendererPicture(Window, asked == Path::Renderer)) {
      case RendererFound::Card: InUse = Path::Renderer; break;
      case RendererFound::Rasteriser:
        // The renderer made the window its own (an OpenGL window); the
        // surface gets a plain one, and the rasteriser's libraries go with it.
        DestroyGameWindow(Window);
        Window = CreateGameWindow();
        break;
      case RendererFound::None: break;
    }
  }
  // InUse is still None if the renderer was passed over, turned out to be a rasteriser or was not
  // found, so the surface is the fallback even when the renderer was asked for.
  if (Window && InUse == Path::None && OpenSurfacePicture(Window)) InUse = Path::Software;
  if (InUse == Path::None) {
    if (Window) std::fprintf(stderr, "blockwell: cannot draw in the game's window (%s)\n", SDL_GetError());
    // Video and gamepads are already started here, so they are undone along with any window.
    ClosePicture();
    VideoFailed = true;
    return false;
  }
  ShowGameWindow(Window);
  TracePicture(PicturePath());
  RedrawWholePicture();
  return true;
}

}  // namespace

bool PictureOpen() { return Window != nullptr; }

SDL_Window* PictureWindow() { return Window; }

const char* PicturePath() {
  switch (InUse) {
    case Path::Renderer: return "renderer";
    case Path::Software: return "software";
    case Path::None: break;
  }
  return "";
}

// Also runs with nothing open, as when a text mode is set twice. The drawing paths go before the
// window they draw in, and video goes last.
void ClosePicture() {
  CloseRendererPicture();
  CloseSurfacePicture();
  DestroyGameWindow(Window);
  Window = nullptr;
  InUse = Path::None;
  StopGamepads();
  StopVideo();
}

uint8_t GetVideoMode() { return Mode; }

void MachineWithoutPicture() { Windowless = true; }

// The window shows only the game's picture.
void MachinePlaybackShown(long, long, bool) {}

void SetVideoMode(uint8_t mode) {
  if (Windowless) {
    Mode = mode;
    if (mode == GraphicsMode) StartPicture(ClockMicros());
    return;
  }
  if (mode != GraphicsMode) {
    ClosePicture();
    Mode = mode;
    return;
  }
  // A picture already open is kept: setting the graphics mode again only restarts it.
  if (!PictureOpen() && !OpenPicture()) {
    // Nothing to play on. The orderly way out stops the music first; it
    // sets a video mode again, which must not come back here.
    Mode = TextMode;
    TakeWayOut();
    return;
  }
  Mode = mode;
  StartPicture(ClockMicros());
}

uint32_t BackendColour(uint8_t r, uint8_t g, uint8_t b) {
  // Outside the software path the colour is opaque ARGB: 0x12, 0x34, 0x56 gives 0xff123456.
  return InUse == Path::Software ? SurfaceColour(r, g, b) : 0xff000000u | uint32_t(r) << 16 | uint32_t(g) << 8 | b;
}

bool BackendPictureStale() { return InUse == Path::Software && SurfaceChanged(); }

void BackendDrawPicture(const ChangedRows& changed, const uint32_t* colours, bool all) {
  // The clock is read only while tracing.
  const int64_t started = TraceFile ? SteadyMicros() : 0;
  if (InUse == Path::Renderer)
    DrawRendererPicture(changed, colours, all);
  else
    DrawSurfacePicture(changed, colours, all);
  TracePresent(changed.Count, started);
}

void HandlePictureEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          // The size the window comes back to after full screen.
          if (Window && !WindowIsFullScreen(Window))
            RememberWindowSize(event.window.data1, event.window.data2);
          RedrawWholePicture();
          break;
        // The window may have lost its contents though the framebuffer is unchanged, so changed
        // rows alone would not restore it.
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN: RedrawWholePicture(); break;
        default: break;
      }
      break;
    case SDL_RENDER_TARGETS_RESET: RedrawWholePicture(); break;
    // A device reset loses the textures themselves, not just their contents, so the renderer's
    // side is reset before the redraw.
    case SDL_RENDER_DEVICE_RESET:
      ResetRendererPicture();
      RedrawWholePicture();
      break;
    default: break;
  }
}

void ToggleFullScreen() {
  ToggleWindowFullScreen(Window);
  RedrawWholePicture();
  // The state is read back from the window, so what is remembered is what the toggle achieved.
  if (Window) RememberFullScreen(WindowIsFullScreen(Window));
}

void SetPictureKind(PictureKind kind) {
  // Both paths are told, so the setting holds whichever one a later opening picks.
  SetRendererPictureKind(kind);
  SetSurfacePictureKind(kind);
  RedrawWholePicture();
}

bool ReadWindowPixels(std::vector<uint32_t>& pixels, int& w, int& h) {
  if (InUse == Path::Renderer) return ReadRendererPixels(pixels, w, h);
  if (InUse == Path::Software) return ReadSurfacePixels(pixels, w, h);
  // With no picture open the outputs are left untouched.
  return false;
}
