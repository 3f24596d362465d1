/*
 * Follows the window's focus and minimised state from its events, and holds or frees the game and
 * the sound together.
 */
#include "platform/sdl/sdl_inactive.h"

#include <SDL.h>

#include "platform/sdl/sdl_audio.h"
#include "platform/wait_loop.h"

namespace {

bool PauseOn = true;
bool HadFocus = false;
bool Focused = false;
bool Minimised = false;

void Update(int64_t steady) {
  const bool hold = PauseOn && HadFocus && (!Focused || Minimised);
  // Acts only on a change: a window that loses the focus and is then minimised is held once, and
  // both must be undone to free it.
  if (hold == GameHeld()) return;
  HoldGame(hold, steady);
  AudioHold(hold);
}

}  // namespace

// Takes effect at the next focus or minimise event, as nothing is updated here.
void SetPauseWhenInactive(bool on) { PauseOn = on; }

void HandleInactiveEvent(const SDL_Event& event, int64_t steady) {
  if (event.type != SDL_WINDOWEVENT) return;
  switch (event.window.event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      HadFocus = true;
      Focused = true;
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST: Focused = false; break;
    case SDL_WINDOWEVENT_MINIMIZED: Minimised = true; break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED: Minimised = false; break;
    default: return;
  }
  Update(steady);
}

