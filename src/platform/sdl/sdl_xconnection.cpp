// The X server connection behind a window, on its own because the X11
// headers bring names (Window, Display) that clash with ours.
#include <SDL.h>
#include <SDL_syswm.h>

#include "platform/sdl/sdl_machine.h"

int XServerConnection(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo wm;
  SDL_VERSION(&wm.version);
  if (window && SDL_GetWindowWMInfo(window, &wm) && wm.subsystem == SDL_SYSWM_X11)
    return ConnectionNumber(wm.info.x11.display);
#else
  (void)window;
#endif
  return -1;
}
