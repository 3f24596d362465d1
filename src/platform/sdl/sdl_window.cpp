#include "platform/sdl/sdl_window.h"

#include <SDL.h>

#include <cstdio>
#include <cstring>

#include "platform/system.h"
#include "platform/vga.h"

namespace {

bool FullScreenAtStart = false;
// 960 x 720: three window pixels a picture pixel across, the 4:3 of the
// monitor the picture was made for.
int WidthAtStart = 960, HeightAtStart = 720;
bool SizeLeft = false;  // by the last run

// Full screen made by the game itself, where no window manager took SDL's
// request, and the window it came from.
bool CoveringScreen = false;
SDL_Rect Windowed{SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 960, 720};

// Long enough for the X server to deliver what is under way, short enough
// not to be seen at the end.
constexpr Uint32 WindowSettleMs = 20;

// Whether SDL's request for full screen was taken. On X11 a window manager
// does it: it moves the window to the screen's corner, which SDL sees while
// it waits for the answer. Without one (a bare X server) nobody does, yet SDL
// takes the window for the whole screen while it keeps its size, and the
// picture drawn for the screen would be cut off at its right and bottom.
bool FullScreenTaken(SDL_Window* window) {
  if (std::strcmp(VideoDriver(), "x11") != 0) return true;
  SDL_Rect screen;
  if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window), &screen) != 0) return true;
  SDL_PumpEvents();
  SDL_Event events[64];
  const int n = SDL_PeepEvents(events, 64, SDL_PEEKEVENT, SDL_WINDOWEVENT, SDL_WINDOWEVENT);
  for (int i = 0; i < n; ++i) {
    const SDL_WindowEvent& e = events[i].window;
    if (e.windowID == SDL_GetWindowID(window) && e.event == SDL_WINDOWEVENT_MOVED && e.data1 == screen.x &&
        e.data2 == screen.y)
      return true;
  }
  return false;
}

// Full screen where nobody else makes it: SDL's request taken back, and the
// window itself moved and sized over the screen, borderless. The X server
// then reports its real size, which the picture fits.
void CoverScreen(SDL_Window* window) {
  SDL_SetWindowFullscreen(window, 0);
  SDL_Rect screen;
  if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window), &screen) != 0) return;
  SDL_SetWindowBordered(window, SDL_FALSE);
  SDL_SetWindowPosition(window, screen.x, screen.y);
  SDL_SetWindowSize(window, screen.w, screen.h);
  CoveringScreen = true;
}

void UncoverScreen(SDL_Window* window) {
  SDL_SetWindowSize(window, Windowed.w, Windowed.h);
  SDL_SetWindowPosition(window, Windowed.x, Windowed.y);
  SDL_SetWindowBordered(window, SDL_TRUE);
  CoveringScreen = false;
}

}  // namespace

void SetFullScreenAtStart(bool full) { FullScreenAtStart = full; }

void SetWindowSizeAtStart(int w, int h) {
  WidthAtStart = w < ScreenWidth ? ScreenWidth : w;
  HeightAtStart = h < ScreenHeight ? ScreenHeight : h;
  SizeLeft = true;
}

bool StartVideo() {
  // Without a display SDL would quietly fall back to drawing nowhere (its
  // offscreen driver), and would first try Wayland, which complains. With
  // no display named, only the console's own (KMS) is worth a try; a driver
  // the user names is taken as asked.
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  const bool chosen = asked && *asked;
  if (!chosen && !SDL_getenv("DISPLAY") && !SDL_getenv("WAYLAND_DISPLAY")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "kmsdrm");
  // On X11 SDL opens an input method, which first reads the locale's whole
  // table of compose sequences: the better part of the start-up (20 ms and
  // more). The game takes only plain ASCII characters, which need no
  // composing, so it is given an empty table, unless the player named one.
  // Only where X11 is sure to be taken: Wayland's keyboard library reads
  // the same variable and complains of an empty file.
  const bool x11 = chosen ? std::strcmp(asked, "x11") == 0 : SDL_getenv("DISPLAY") && !SDL_getenv("WAYLAND_DISPLAY");
  if (x11) SDL_setenv("XCOMPOSEFILE", "/dev/null", 0);
  bool up = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  const char* driver = up ? SDL_GetCurrentVideoDriver() : nullptr;
  if (up && !chosen && driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    up = false;
    SDL_SetError("no display");
  }
  if (!up) {
    char line[512];
    std::snprintf(line, sizeof line, "blockwell: cannot open the game's window: no graphical display (%s)",
                  SDL_GetError());
    std::fprintf(stderr, "%s\n", line);
    ShowErrorMessage("blockwell", line);
    return false;
  }
  // X11 hands a window surface over in shared memory, which the server
  // copies from. Left to itself SDL would put an OpenGL texture behind the
  // surface, which where the surface is used at all (no graphics card) is a
  // software rasteriser many times dearer than the copy. Elsewhere SDL's
  // own choice stands: Wayland has no surface of its own.
  if (driver && std::strcmp(driver, "x11") == 0) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  return true;
}

void StopVideo() {
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

const char* VideoDriver() {
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver ? driver : "";
}

SDL_Window* CreateGameWindow() {
  // In full screen the size at start is the size it comes back to. A size
  // the last run left on a larger screen is made to fit this one's room
  // for windows. Nameless until it is shown, so a window given up before
  // (the renderer's trial) is never taken for the game's by anyone looking
  // for it.
  int w = WidthAtStart, h = HeightAtStart;
  SDL_Rect room;
  if (SizeLeft && SDL_GetDisplayUsableBounds(0, &room) == 0 && room.w >= ScreenWidth && room.h >= ScreenHeight) {
    if (w > room.w) w = room.w;
    if (h > room.h) h = room.h;
  }
  const Uint32 full = FullScreenAtStart ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0;
  SDL_Window* window = SDL_CreateWindow("", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                        SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN | SDL_WINDOW_ALLOW_HIGHDPI | full);
  if (!window) {
    char line[512];
    std::snprintf(line, sizeof line, "blockwell: cannot open the game's window (%s)", SDL_GetError());
    std::fprintf(stderr, "%s\n", line);
    ShowErrorMessage("blockwell", line);
    return nullptr;
  }
  SDL_SetWindowMinimumSize(window, ScreenWidth, ScreenHeight);
  return window;
}

void ShowGameWindow(SDL_Window* window) {
  SDL_SetWindowTitle(window, "blockwell");
  CoveringScreen = false;
  // The size it was made at: the one full screen gives back.
  int w = 0, h = 0;
  SDL_GetWindowSize(window, &w, &h);
  Windowed = SDL_Rect{SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h};
  SDL_ShowWindow(window);
  // Full screen is asked for as the window is shown.
  if ((SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0 && !FullScreenTaken(window))
    CoverScreen(window);
  SDL_ShowCursor(SDL_DISABLE);
  SDL_StartTextInput();
}

void DestroyGameWindow(SDL_Window* window) {
  if (!window) return;
  // An event that comes while SDL waits (the close button's, Ctrl+C's) makes
  // SDL wake itself with a message to this window over a second connection
  // to the X server; destroyed at once, the window may be gone before the
  // server delivers it, and the error lands on the terminal as the game
  // ends. The window is put away first and given a moment for that message.
  SDL_HideWindow(window);
  SDL_PumpEvents();
  SDL_Delay(WindowSettleMs);
  SDL_PumpEvents();
  SDL_DestroyWindow(window);
}

bool WindowIsFullScreen(SDL_Window* window) {
  return CoveringScreen || (window && (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0);
}

void ToggleWindowFullScreen(SDL_Window* window) {
  if (!window) return;
  if (CoveringScreen) {
    UncoverScreen(window);
    return;
  }
  if ((SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
    SDL_SetWindowFullscreen(window, 0);
    return;
  }
  SDL_GetWindowPosition(window, &Windowed.x, &Windowed.y);
  SDL_GetWindowSize(window, &Windowed.w, &Windowed.h);
  SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
  if (!FullScreenTaken(window)) CoverScreen(window);
}
