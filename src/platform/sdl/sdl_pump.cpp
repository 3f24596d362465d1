#include "platform/sdl/sdl_pump.h"

#include <SDL.h>

#include "platform/backend.h"
#include "platform/interrupts.h"
#include "platform/presents.h"
#include "platform/sdl/sdl_clock.h"
#include "platform/sdl/sdl_gamepad.h"
#include "platform/sdl/sdl_inactive.h"
#include "platform/input.h"
#include "platform/sdl/sdl_keyboard.h"
#include "platform/sdl/sdl_picture.h"
#include "platform/sdl/sdl_screenshot.h"

namespace {

// A controller's buttons do not wake SDL's wait: while one is plugged in a
// sleep looks at them this often (SDL's own way would be every millisecond).
constexpr int64_t PadLookMicros = 5000;

// SDL's waits count whole milliseconds.
constexpr int64_t MillisecondMicros = 1000;

void DoWindowKey(WindowKey key) {
  switch (key) {
    case WindowKey::FullScreen: ToggleFullScreen(); break;
    case WindowKey::Screenshot: WriteScreenshot(); break;
    case WindowKey::None: break;
  }
}

void HandleEvent(const SDL_Event& event, int64_t now) {
  switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    case SDL_TEXTINPUT: DoWindowKey(HandleKeyboardEvent(event, now)); break;
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED:
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
    case SDL_CONTROLLERAXISMOTION: DoWindowKey(HandleGamepadEvent(event, now)); break;
    case SDL_QUIT: RequestInterrupt(); break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) RequestInterrupt();
      // Keys let go of while the window had no keyboard are never seen.
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) InputLetGo();
      HandleInactiveEvent(event, now);
      HandlePictureEvent(event);
      break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET: HandlePictureEvent(event); break;
    default: break;
  }
}

// Takes the events queued; returns how many.
int TakeEvents(int64_t now) {
  SDL_Event event;
  int taken = 0;
  for (; SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0; ++taken) HandleEvent(event, now);
  return taken;
}

// One of SDL's waits for the next event, at most ms long, then whatever
// came (the controllers' news too) taken; true when anything came. SDL 2
// pumps the system's events on its way into a wait unless a poll sentinel
// is queued, and then again, at once, before it sleeps: each pump a round
// of system calls (the display connection, the controllers' hot-plug
// watch), and a game waits some 40 times a second. The sentinel queued
// here spares the first pump, which could find nothing the second does
// not; events still wake the wait.
bool WaitAndTake(int ms) {
  SDL_Event sentinel{};
  sentinel.type = SDL_POLLSENTINEL;
  SDL_PushEvent(&sentinel);
  SDL_Event event;
  const bool came = SDL_WaitEventTimeout(&event, ms) != 0;
  UpdateGamepads();
  const int64_t woken = BackendMicros();
  if (came) HandleEvent(event, woken);
  return TakeEvents(woken) > 0 || came;
}

}  // namespace

int64_t BackendMicros() { return ClockMicros(); }

// Without a window there are no events: a sleep on the clock. With one,
// SDL's wait, whose whole milliseconds leave the part of one over to a
// sleep on the clock (exact) or to the passes (not). While a controller is
// plugged in the sleep goes in steps of PadLookMicros, the controllers
// looked at after each. A signal ends a sleep at the next step.
bool BackendSleep(int64_t until, bool exact) {
  if (!PictureOpen()) {
    ClockSleepUntil(until);
    return false;
  }
  for (;;) {
    const int64_t now = BackendMicros();
    if (until <= now) return false;
    const int64_t step = GamepadsOpen() && until - now > PadLookMicros ? now + PadLookMicros : until;
    const int64_t ms = (step - now) / MillisecondMicros;
    if (ms <= 0) {
      if (exact) ClockSleepUntil(until);
      return false;
    }
    if (WaitAndTake(int(ms))) return true;
    if (step == until || InterruptRequested()) return false;
  }
}

void BackendPump(int64_t now) {
  if (!PictureOpen()) return;
  // One pump, then the queue emptied: each SDL_PollEvent would pump again.
  SDL_PumpEvents();
  UpdateGamepads();
  TakeEvents(now);
}
