#include "platform/sdl/sdl_pump.h"

#include <SDL.h>

#include "platform/interrupts.h"
#include "platform/machine.h"
#include "platform/platform.h"
#include "platform/pacing.h"
#include "platform/sdl/sdl_clock.h"
#include "platform/sdl/sdl_gamepad.h"
#include "platform/sdl/sdl_inactive.h"
#include "platform/sdl/sdl_input.h"
#include "platform/sdl/sdl_keyboard.h"
#include "platform/sdl/sdl_picture.h"
#include "platform/sdl/sdl_screenshot.h"

namespace {

// A frame that falls this close before the end of a wait is not woken
// for: the wait is over soon enough, and a wake-up costs more than the
// picture gains by coming that much sooner.
constexpr int64_t FrameWakeSlackMicros = 2000;
// A signal does not wake SDL's wait, so a sleep looks for one at least
// this often: Ctrl+C on the terminal ends the game within a tenth of a
// second, and the menu's 30 ms waits and the title's 22 ms ones take one
// wake-up each instead of two. A game put away, with nothing else to wake
// for, looks as often.
constexpr int64_t InterruptLookMicros = 100000;
// A controller's buttons do not wake SDL's wait: while one is plugged in a
// wait looks at them this often (SDL's own way would be every millisecond).
constexpr int64_t PadLookMicros = 5000;

// SDL's waits count whole milliseconds.
constexpr int64_t MillisecondMicros = 1000;

int64_t LastPump = 0;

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
      HandleInactiveEvent(event, SteadyMicros());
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
// watch), and a game waits some 70 times a second. The sentinel queued
// here spares the first pump, which could find nothing the second does
// not; events still wake the wait.
bool WaitAndTake(int ms) {
  SDL_Event sentinel{};
  sentinel.type = SDL_POLLSENTINEL;
  SDL_PushEvent(&sentinel);
  SDL_Event event;
  const bool came = SDL_WaitEventTimeout(&event, ms) != 0;
  UpdateGamepads();
  // The wait has pumped the events on its way in and when one came: the
  // next poll need not pump again this frame.
  const int64_t woken = ClockMicros();
  LastPump = woken;
  if (came) HandleEvent(event, woken);
  return TakeEvents(woken) > 0 || came;
}

// Sleeps until then, or until an event comes; takes what came. SDL's wait
// counts whole milliseconds: the part of one left over is slept on the
// clock, unless runOff says the caller runs it off itself. While a
// controller is plugged in the sleep goes in steps of PadLookMicros, the
// controllers looked at after each.
void WaitForEventsUntil(int64_t until, bool runOff) {
  for (;;) {
    const int64_t now = ClockMicros();
    if (until <= now) return;
    const int64_t step = GamepadsOpen() && until - now > PadLookMicros ? now + PadLookMicros : until;
    const int64_t ms = (step - now) / MillisecondMicros;
    if (ms <= 0) {
      if (!runOff) ClockSleepUntil(until);
      return;
    }
    const bool came = WaitAndTake(int(ms));
    InputRepeats(ClockMicros());
    if (came || step == until) return;
  }
}

// What a sleep inside a wait must wake for besides events: a present the
// last one left for later, the keyboard's next repeat, and a look for an
// interrupt now and then.
int64_t WakeFor(int64_t now, int64_t deadline) {
  int64_t until = deadline < now + InterruptLookMicros ? deadline : now + InterruptLookMicros;
  // The screen is compared only when its frame falls inside the wait.
  if (NextPresentAt() < deadline - FrameWakeSlackMicros && PresentWaiting()) until = NextPresentAt();
  if (InputNextRepeatAt() < until) until = InputNextRepeatAt();
  return until;
}

// A pass's look at the keys with a window: the events once a frame, and the
// picture when it is due. While a key waits the game is about to act on it,
// so the picture waits for the pass after, which shows the key's effect.
void LookForKeys(int64_t now) {
  if (now - LastPump >= FrameMicros) {
    PumpEvents(now);
    CheckInterrupt();
  }
  if (!BiosKeyWaiting()) PresentIfDue(now);
}

// The window is put away: the game's time stands still (ClockMicros) and
// no wait or pass of it ends until the window is back. Its events are still
// taken (its return, its close, a controller plugged in), Ctrl+C is seen,
// and a window uncovered meanwhile is drawn again.
void HoldWhileInactive() {
  while (GameHeld()) {
    WaitAndTake(int(InterruptLookMicros / MillisecondMicros));
    CheckInterrupt();
    if (PresentWaiting()) PresentPicture(ClockMicros());
  }
}

}  // namespace

void CheckInterrupt() {
  if (InterruptRequested()) TakeWayOut();
}

void PumpEvents(int64_t now) {
  LastPump = now;
  // One pump, then the queue emptied: each SDL_PollEvent would pump again.
  SDL_PumpEvents();
  UpdateGamepads();
  TakeEvents(now);
  InputRepeats(now);
}

void WaitMilliseconds(int ms) {
  CheckInterrupt();
  if (ms <= 0) return;
  // The deadline is taken first, so a present made inside the wait is part
  // of its length.
  int64_t now = ClockMicros();
  const int64_t deadline = now + int64_t(ms) * 1000;
  if (!PictureOpen()) {
    ClockSleepUntil(deadline);
    CheckInterrupt();
    return;
  }
  PumpEvents(now);
  if (int64_t(ms) * 1000 >= FrameMicros)
    PresentPicture(now);
  else
    PresentIfDue(now);
  for (;;) {
    HoldWhileInactive();
    now = ClockMicros();
    if (now >= deadline) break;
    const int64_t until = WakeFor(now, deadline);
    WaitForEventsUntil(until, false);
    CheckInterrupt();
    now = ClockMicros();
    if (now >= until && now < deadline) {
      PumpEvents(now);
      PresentIfDue(now);
    }
  }
  CheckInterrupt();
}

void PaceGamePass() {
  HoldWhileInactive();
  if (PaceSkipClock()) return;
  const int64_t now = ClockMicros();
  const int64_t sleep = PaceStep(now);
  if (sleep <= 0) return;
  // With a window the sleep is a wait for the next event, so a key ends it
  // at once and reaches the game without waiting out the lead. What is left
  // under a millisecond the passes run off.
  if (PictureOpen())
    WaitForEventsUntil(now + sleep, true);
  else
    ClockSleepUntil(now + sleep);
}

int PaceIdlePasses(int most) {
  if (most <= 0) return 0;
  if (!PictureOpen()) return IdlePassesOneByOne(most);
  HoldWhileInactive();
  CheckInterrupt();
  int64_t now = ClockMicros();
  // The passes end at these moments, one a pass from where the pace stands;
  // the wait ends with the last of them (PaceIdleRunOffMicros before it, the
  // rest counted as gone by), or at the one a key comes in.
  const int64_t end = PaceIdleFrom(now) + int64_t(most) * GamePassMicroseconds;
  // What each of those passes' KeyWaiting would do.
  LookForKeys(now);
  while (!BiosKeyWaiting()) {
    if (end - now < PaceIdleRunOffMicros) {
      now = end;
      break;
    }
    const int64_t until = WakeFor(now, end);
    WaitForEventsUntil(until, until == end);
    CheckInterrupt();
    HoldWhileInactive();
    now = ClockMicros();
    // At their end the wait has taken what came, and the next pass looks
    // for keys and at the picture itself.
    if (end - now >= PaceIdleRunOffMicros) LookForKeys(now);
  }
  return PaceIdleOver(now, most);
}

// Called once every game pass: the clock is looked at every time, the
// events only once a frame.
bool KeyWaiting() {
  CheckInterrupt();
  if (PictureOpen()) LookForKeys(ClockMicros());
  return BiosKeyWaiting();
}

uint8_t GetKey() {
  CheckInterrupt();
  if (!BiosKeyWaiting() && PictureOpen()) {
    int64_t now = ClockMicros();
    PumpEvents(now);
    CheckInterrupt();
    // Every wait for a key shows the picture of that moment.
    PresentPicture(now);
    while (!BiosKeyWaiting()) {
      WaitForEventsUntil(WakeFor(now, now + InterruptLookMicros), false);
      now = ClockMicros();
      PumpEvents(now);
      CheckInterrupt();
      PresentIfDue(now);
    }
  }
  // With no picture there is nothing to type on; only a signal ends this.
  while (!BiosKeyWaiting()) {
    ClockSleepUntil(ClockMicros() + InterruptLookMicros);
    CheckInterrupt();
  }
  ShowSoon();
  return TakeBiosKey();
}
