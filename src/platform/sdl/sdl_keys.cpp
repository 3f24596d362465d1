// The keyboard on the real machine: SDL's events become the BIOS key stream.
#include <SDL.h>

#include <poll.h>
#include <ctime>

#include "platform/interrupts.h"
#include "platform/machine.h"
#include "platform/platform.h"
#include "platform/sdl/sdl_keymap.h"
#include "platform/sdl/sdl_machine.h"
#include "platform/sdl/sdl_trace.h"
#include "platform/typematic.h"

namespace {

int64_t LastPoll = 0;
int64_t LastFullPump = 0;

// Pumping SDL's events reads the X connection several times over. When the
// connection has nothing to read and the last update left nothing behind,
// there is nothing to pump; now and then it is done anyway, for the events
// SDL makes by itself.
constexpr int64_t FullPumpMicros = 250000;

bool NothingToPump(int64_t now) {
  int connection = EventConnection();
  bool held = TakeEventsHeld();
  if (connection < 0 || held || now - LastFullPump >= FullPumpMicros) return false;
  pollfd in{connection, POLLIN, 0};
  return poll(&in, 1, 0) == 0;
}

void PushKey(const BiosKey& key) {
  PushBiosKey(key.Ascii, key.Scan);
  TypematicSetCode(key.Ascii, key.Scan);
}

void HandleKeyDown(const SDL_KeyboardEvent& event, int64_t now) {
  // The keyboard's repeat is our own.
  if (event.repeat) return;
  SDL_Scancode scancode = event.keysym.scancode;
  TraceKey(event.timestamp, scancode);
  if (IsModifierKey(scancode)) return;
  TypematicPress(scancode, now);
  BiosKey key;
  switch (TranslateKeyDown(scancode, event.keysym.sym, event.keysym.mod, key)) {
    case KeyCode: PushKey(key); break;
    case KeyFullScreen:
      TypematicStop();
      ToggleFullScreen();
      break;
    case KeyScreenshot:
      TypematicStop();
      WriteScreenshot();
      break;
    case KeyInterrupt: RequestInterrupt(); break;
    case KeyText:  // the text input event brings the character
    case KeyNone: break;
  }
}

void HandleText(const char* text) {
  // UTF-8: a character beyond ASCII is dropped whole.
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
    BiosKey key;
    if (*p < 0x80 && TranslateTextChar(*p, key)) PushKey(key);
  }
}

}  // namespace

void HandleEvent(const SDL_Event& event, int64_t now) {
  switch (event.type) {
    case SDL_KEYDOWN: HandleKeyDown(event.key, now); break;
    case SDL_KEYUP: TypematicRelease(event.key.keysym.scancode); break;
    case SDL_TEXTINPUT: HandleText(event.text.text); break;
    case SDL_QUIT: RequestInterrupt(); break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) TypematicStop();
      HandleWindowEvent(event);
      break;
    default: HandleWindowEvent(event); break;
  }
}

void PumpEvents(int64_t now) {
  LastPoll = now;
  if (!NothingToPump(now)) {
    LastFullPump = now;
    SDL_Event event;
    while (SDL_PollEvent(&event)) HandleEvent(event, now);
  }
  uint8_t ascii, scan;
  for (int n = TypematicRepeatsDue(now, ascii, scan); n > 0; --n) PushBiosKey(ascii, scan);
}

void WaitForEventUntil(int64_t until) {
  int64_t now = MicrosNow();
  if (until <= now) return;
  int connection = EventConnection();
  if (connection >= 0) {
    // On X11 the sleep is on the server connection itself: waking costs a
    // few microseconds, where a wait through SDL reads the connection several
    // times over. Events the last update left queued are taken first.
    PumpEvents(now);
    if (BiosKeyWaiting()) return;
    int64_t left = until - now;
    timespec t{time_t(left / 1000000), long(left % 1000000 * 1000)};
    pollfd in{connection, POLLIN, 0};
    if (ppoll(&in, 1, &t, nullptr) > 0) PumpEvents(MicrosNow());
    return;
  }
  // Whole milliseconds, rounded down: what is left over the passes run off.
  int64_t ms = (until - now) / 1000;
  if (ms <= 0) return;
  SDL_Event event;
  if (SDL_WaitEventTimeout(&event, int(ms))) HandleEvent(event, MicrosNow());
}

// Called once every game pass: the clock is looked at every time, the
// events only once a frame. While a key waits the game is about to act on
// it, so the picture waits for the pass after, which shows the key's effect.
bool KeyWaiting() {
  CheckInterrupt();
  if (PictureOpen()) {
    int64_t now = MicrosNow();
    if (now - LastPoll >= FrameMicros) {
      PumpEvents(now);
      CheckInterrupt();
    }
    if (!BiosKeyWaiting()) PresentIfDue(now);
  }
  return BiosKeyWaiting();
}

uint8_t GetKey() {
  CheckInterrupt();
  if (!BiosKeyWaiting() && PictureOpen()) {
    int64_t now = MicrosNow();
    PumpEvents(now);
    CheckInterrupt();
    // Every wait for a key shows the picture of that moment.
    PresentPicture(now);
    while (!BiosKeyWaiting()) {
      int64_t until = NextPresentAt();
      if (TypematicNextAt() < until) until = TypematicNextAt();
      if (until > now + 10000) until = now + 10000;  // signals are seen within 10 ms
      if (until < now + 1000) until = now + 1000;
      WaitForEventUntil(until);
      now = MicrosNow();
      PumpEvents(now);
      CheckInterrupt();
      PresentIfDue(now);
    }
  }
  // With no picture there is nothing to type on; only a signal ends this.
  while (!BiosKeyWaiting()) {
    SleepMicros(10000);
    CheckInterrupt();
  }
  ShowSoon();
  return TakeBiosKey();
}
