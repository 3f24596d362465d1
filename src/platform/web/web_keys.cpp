// The keyboard in the page: the browser's key events become the BIOS key
// stream. The events come while the game sleeps in a wait; each one goes
// straight into the key buffer and ends the sleep (BackendSleep).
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

// The typematic knows a key by a number: the code's name folded into one.
int KeyNumber(const char* code) {
  uint32_t h = 2166136261u;
  for (const char* p = code; *p; ++p) h = (h ^ uint8_t(*p)) * 16777619u;
  return int(h & 0x7fffffff);
}

// clang-format off
EM_JS(void, WakeForKey, (), {
  if (Module.blockwellWake) Module.blockwellWake();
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
  WakeForKey();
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

// A keyboard types the name as it is, bound keys too; the page offers
// nothing more yet.
void StartTextEntry() { SettingsTextEntry(true); }
void EndTextEntry() { SettingsTextEntry(false); }
