// The keyboard on the real machine: SDL's events become the BIOS key stream.
#include <SDL.h>

#include "platform/machine.h"
#include "platform/platform.h"
#include "platform/sdl/sdl_keymap.h"
#include "platform/sdl/sdl_machine.h"
#include "platform/sdl/sdl_typematic.h"

namespace {

int64_t LastPoll = 0;

void PushKey(const BiosKey& key) {
  PushBiosKey(key.Ascii, key.Scan);
  TypematicSetCode(key.Ascii, key.Scan);
}

void HandleKeyDown(const SDL_KeyboardEvent& event, int64_t now) {
  // The keyboard's repeat is our own.
  if (event.repeat) return;
  SDL_Scancode scancode = event.keysym.scancode;
  if (IsModifierKey(scancode)) return;
  TypematicPress(scancode, now);
  BiosKey key;
  switch (TranslateKeyDown(scancode, event.keysym.sym, event.keysym.mod, key)) {
    case KeyCode:
      PushKey(key);
      break;
    case KeyFullScreen:
      TypematicStop();
      ToggleFullScreen();
      break;
    case KeyScreenshot:
      TypematicStop();
      WriteScreenshot();
      break;
    case KeyInterrupt:
      RequestInterrupt();
      break;
    case KeyText:  // the text input event brings the character
    case KeyNone:
      break;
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
    case SDL_KEYDOWN:
      HandleKeyDown(event.key, now);
      break;
    case SDL_KEYUP:
      TypematicRelease(event.key.keysym.scancode);
      break;
    case SDL_TEXTINPUT:
      HandleText(event.text.text);
      break;
    case SDL_QUIT:
      RequestInterrupt();
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) TypematicStop();
      HandleWindowEvent(event);
      break;
    default:
      HandleWindowEvent(event);
      break;
  }
}

void PumpEvents(int64_t now) {
  LastPoll = now;
  SDL_Event event;
  while (SDL_PollEvent(&event)) HandleEvent(event, now);
  uint8_t ascii, scan;
  for (int n = TypematicRepeatsDue(now, ascii, scan); n > 0; --n) PushBiosKey(ascii, scan);
}

// Called once every game pass: the clock is looked at every time, the
// events and the picture only once a frame.
bool KeyWaiting() {
  CheckInterrupt();
  if (PictureOpen()) {
    int64_t now = MicrosNow();
    if (now - LastPoll >= FrameMicros) {
      PumpEvents(now);
      CheckInterrupt();
      PresentIfDue(now);
    }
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
      int64_t timeout = (until - now + 999) / 1000;
      if (timeout < 1) timeout = 1;
      if (timeout > 10) timeout = 10;  // signals are seen within 10 ms
      SDL_Event event;
      if (SDL_WaitEventTimeout(&event, int(timeout))) HandleEvent(event, MicrosNow());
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
  return TakeBiosKey();
}
