// The keyboard in the page: the browser's key events become the BIOS key
// stream, through the press path every port shares (input.h). The events
// come while the game sleeps in a wait; each one goes straight into the key
// buffer and ends the sleep (BackendSleep). The page's own buttons press
// keys the same way (PressButton), and the name field's letters come as
// typed (TypeCharacter).
#include <emscripten.h>
#include <emscripten/html5.h>

#include "platform/input.h"
#include "platform/interrupts.h"
#include "platform/key_bindings.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "platform/screen_words.h"
#include "platform/text_entry.h"
#include "platform/web/web_clock.h"
#include "platform/web/web_keys.h"
#include "platform/web/web_picture.h"
#include "platform/web/web_settings.h"

namespace {

// The place of the key of a code. A code of no known place (a key of some
// national layout, a media key) gets a place of its own beyond every
// table's, its name folded into a number, so that its repeat is its own.
int PlaceOfCode(const char* code) {
  if (const int place = KeyPlaceByWebCode(code)) return place;
  uint32_t h = 2166136261u;
  for (const char* p = code; *p; ++p) h = (h ^ uint8_t(*p)) * 16777619u;
  constexpr int Beyond = 512;
  return Beyond + int(h % uint32_t(InputOtherDeviceIds - Beyond));
}

// The one printable ASCII character a key gives (KeyboardEvent.key), or 0:
// "Dead", "Unidentified" and a character beyond ASCII are none.
uint32_t CharacterOf(const char* key) {
  if (key[0] == 0 || key[1] != 0) return 0;
  BiosKey typed;
  return TranslateTextChar(uint8_t(key[0]), typed) ? uint8_t(key[0]) : 0;
}

// The browser has applied Num Lock (and Shift turning it round) already:
// the keypad gives a digit as its character, else a cursor key.
KeyDown PageKeyDown(const EmscriptenKeyboardEvent& event) {
  KeyDown down;
  down.Place = PlaceOfCode(event.code);
  down.Character = CharacterOf(event.key);
  down.Shift = event.shiftKey != 0;
  down.Ctrl = event.ctrlKey != 0;
  down.Alt = event.altKey != 0;
  down.System = event.metaKey != 0;
  down.KeypadDigits = down.Character != 0;
  down.HostTakesModified = true;
  return down;
}

// clang-format off
EM_JS(void, SayScreenInPage, (const char* words), {
  if (Module.blockwellSayScreen) Module.blockwellSayScreen(UTF8ToString(words));
});
// clang-format on

// clang-format off
EM_JS(void, ShowNameEntry, (int on), {
  if (Module.blockwellTouch) Module.blockwellTouch.typing(on !== 0);
});
// clang-format on

// Returns true for the keys the game takes: the page then does nothing
// else with them (no scrolling, no browser shortcut).
EM_BOOL OnKeyDown(int, const EmscriptenKeyboardEvent* event, void*) {
  if (KeysGoToThePage()) return false;
  const KeyDown down = PageKeyDown(*event);
  // The keyboard's repeat is our own; the browser's repeats are only kept
  // from the page.
  if (event->repeat) {
    BiosKey key;
    bool boundText;
    const KeyAction action = KeyDownAction(InputBindings(), down, InputTyping(), key, boundText);
    return action == KeyText ? down.Character != 0 : action != KeyNone;
  }
  switch (InputKeyPress(down, MicrosNow())) {
    case KeyPressed::Nothing: return false;
    case KeyPressed::Text:
      // The key's character comes with its press here.
      if (down.Character == 0) return false;
      InputText(down.Character);
      break;
    case KeyPressed::Taken:
    case KeyPressed::BoundText: break;
    case KeyPressed::FullScreen: ToggleFullScreen(); break;
    case KeyPressed::Screenshot: OfferScreenshot(); break;
    case KeyPressed::Interrupt: RequestInterrupt(); break;
  }
  WakeFromSleep();
  return true;
}

EM_BOOL OnKeyUp(int, const EmscriptenKeyboardEvent* event, void*) {
  InputKeyUp(PlaceOfCode(event->code));
  return false;
}

EM_BOOL OnBlur(int, const EmscriptenFocusEvent*, void*) {
  InputLetGo();
  return false;
}

}  // namespace

void StartKeys() {
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, true, OnKeyDown);
  emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, true, OnKeyUp);
  emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, true, OnBlur);
}

void PressButton(int id, BiosKey key, int64_t now) {
  if (InputTyping() && key.Ascii != KeyEnter) return;
  InputPress(id, key, now);
  WakeFromSleep();
}

void ReleaseButton(int id) { InputKeyUp(id); }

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
  InputSetTyping(true);
  ShowNameEntry(1);
}

void EndTextEntry() {
  InputSetTyping(false);
  ShowNameEntry(0);
}

void SayScreen(const char* words) { SayScreenInPage(words); }
