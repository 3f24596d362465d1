// The keyboard in the page: the browser's key events become the BIOS key
// stream. The events come while the game sleeps in a wait; each one goes
// straight into the key buffer and ends the sleep (BackendSleep). The
// page's own buttons and a controller's press keys the same way
// (PressButton), and the name field's letters come as typed (TypeCharacter).
#include <emscripten.h>
#include <emscripten/html5.h>

#include "platform/interrupts.h"
#include "platform/machine.h"
#include "platform/platform.h"
#include "platform/typematic.h"
#include "platform/web/web_keymap.h"
#include "platform/web/web_machine.h"
#include "platform/web/web_settings.h"

namespace {

// The typematic knows a key by a number: the code's name folded into one,
// below the buttons' (ButtonIds).
int KeyNumber(const char* code) {
  uint32_t h = 2166136261u;
  for (const char* p = code; *p; ++p) h = (h ^ uint8_t(*p)) * 16777619u;
  return int(h % uint32_t(ButtonIds));
}

bool Typing = false;

// clang-format off
EM_JS(void, ShowNameEntry, (int on), {
  if (Module.blockwellTouch) Module.blockwellTouch.typing(on !== 0);
});
// clang-format on

void PushKey(const BiosKey& key) {
  PushBiosKey(key.Ascii, key.Scan);
  TypematicSetCode(key.Ascii, key.Scan);
}

// Returns true for the keys the game takes: the page then does nothing
// else with them (no scrolling, no browser shortcut).
EM_BOOL OnKeyDown(int, const EmscriptenKeyboardEvent* event, void*) {
  if (KeysGoToThePage()) return false;
  BiosKey key;
  KeyModifiers mods{event->shiftKey != 0, event->ctrlKey != 0, event->altKey != 0, event->metaKey != 0};
  KeyAction action = TranslateKeyDown(event->code, event->key, mods, key);
  BindPageKey(event->code, mods, action, key);
  // The keyboard's repeat is our own; the browser's repeats are only kept
  // from the page.
  if (event->repeat) return action != KeyNone;
  if (IsModifierKey(event->code)) return false;
  int64_t now = MicrosNow();
  TypematicPress(KeyNumber(event->code), now);
  switch (action) {
    case KeyCode: PushKey(key); break;
    case KeyFullScreen:
      TypematicStop();
      ToggleFullScreen();
      break;
    case KeyScreenshot:
      TypematicStop();
      OfferScreenshot();
      break;
    case KeyInterrupt: RequestInterrupt(); break;
    case KeyNone: return false;
  }
  WakeFromSleep();
  return true;
}

EM_BOOL OnKeyUp(int, const EmscriptenKeyboardEvent* event, void*) {
  TypematicRelease(KeyNumber(event->code));
  return false;
}

EM_BOOL OnBlur(int, const EmscriptenFocusEvent*, void*) {
  TypematicStop();
  return false;
}

}  // namespace

void StartKeys() {
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, true, OnKeyDown);
  emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, true, OnKeyUp);
  emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, true, OnBlur);
}

void PressButton(int id, BiosKey key, int64_t now) {
  if (Typing && key.Ascii != KeyEnter) return;
  TypematicPress(id, now);
  PushKey(key);
  WakeFromSleep();
}

void ReleaseButton(int id) { TypematicRelease(id); }

void TypeCharacter(uint8_t c) {
  BiosKey key;
  if (c == KeyBackspace)
    key = BiosKey{KeyBackspace, 14};
  else if (c == KeyEnter)
    key = BiosKey{KeyEnter, 28};
  else if (c >= 32 && c <= 126)
    key = BiosKey{c, 0};
  else
    return;  // beyond ASCII, as a keyboard's key would be
  PushBiosKey(key.Ascii, key.Scan);
  WakeFromSleep();
}

// A keyboard types the name as it is. A phone's keyboard opens only for a
// field the player tapped, so the page offers one (web_touch.cpp); the
// page's pad and a controller give only Enter meanwhile.
void StartTextEntry() {
  Typing = true;
  SettingsTextEntry(true);
  ShowNameEntry(1);
}

void EndTextEntry() {
  Typing = false;
  SettingsTextEntry(false);
  ShowNameEntry(0);
}
