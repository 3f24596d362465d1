#include "platform/sdl/sdl_inactive.h"

#include <SDL.h>

#include "platform/inactive_time.h"
#include "platform/sdl/sdl_audio.h"

namespace {

bool PauseOn = true;
bool HadFocus = false;
bool Focused = false;
bool Minimised = false;
InactiveTime Held;

void Update(int64_t steady) {
  const bool hold = PauseOn && HadFocus && (!Focused || Minimised);
  if (hold == IsInactive(Held)) return;
  if (hold)
    InactiveBegin(Held, steady);
  else
    InactiveEnd(Held, steady);
  AudioHold(hold);
}

}  // namespace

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

bool GameHeld() { return IsInactive(Held); }

int64_t HeldGameTime(int64_t steady) { return GameTimeAt(Held, steady); }

int64_t HeldMicros(int64_t steady) { return steady - GameTimeAt(Held, steady); }
