#include "platform/sdl/sdl_keyboard.h"

#include <SDL.h>

#include "platform/interrupts.h"
#include "platform/key_bindings.h"
#include "platform/platform.h"
#include "platform/sdl/sdl_input.h"
#include "platform/sdl/sdl_keymap.h"
#include "platform/sdl/sdl_trace.h"

namespace {

// A key bound to an action types nothing: the text input its press brings
// next is not the game's.
bool DropNextText = false;

WindowKey TakeBoundKey(Action action, bool typesText) {
  BiosKey key;
  if (ActionCode(action, key.Ascii, key.Scan)) {
    InputCode(key);
    DropNextText = typesText;
    return WindowKey::None;
  }
  InputLetGo();
  return action == Action::FullScreen ? WindowKey::FullScreen : WindowKey::Screenshot;
}

WindowKey KeyDown(const SDL_KeyboardEvent& event, int64_t now) {
  // The keyboard's repeat is our own.
  if (event.repeat) return WindowKey::None;
  const SDL_Scancode scancode = event.keysym.scancode;
  TraceKey(event.timestamp, scancode);
  if (IsModifierKey(scancode)) return WindowKey::None;
  // A key's text comes right after its press, or not at all.
  DropNextText = false;
  InputKeyDown(scancode, now);
  BiosKey key;
  const KeyAction translated = TranslateKeyDown(scancode, event.keysym.sym, event.keysym.mod, key);
  const Action bound = BoundKeyDown(InputBindings(), scancode, event.keysym.mod, translated, InputTyping());
  if (bound != Action::None) return TakeBoundKey(bound, translated == KeyText);
  switch (translated) {
    case KeyCode: InputCode(key); break;
    case KeyFullScreen: InputLetGo(); return WindowKey::FullScreen;
    case KeyScreenshot: InputLetGo(); return WindowKey::Screenshot;
    case KeyInterrupt: RequestInterrupt(); break;
    case KeyText:  // the text input event brings the character
    case KeyNone: break;
  }
  return WindowKey::None;
}

void Text(const char* text) {
  if (DropNextText) {
    DropNextText = false;
    return;
  }
  // UTF-8: a character beyond ASCII is dropped whole.
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
    BiosKey key;
    if (*p < 0x80 && TranslateTextChar(*p, key)) InputCode(key);
  }
}

}  // namespace

WindowKey HandleKeyboardEvent(const SDL_Event& event, int64_t now) {
  switch (event.type) {
    case SDL_KEYDOWN: return KeyDown(event.key, now);
    case SDL_KEYUP: InputKeyUp(event.key.keysym.scancode); break;
    case SDL_TEXTINPUT: Text(event.text.text); break;
    default: break;
  }
  return WindowKey::None;
}

// Text input is on from the window's start (the printable keys come as
// text): starting it again brings up an on-screen keyboard where there is
// one. It stays on after the name, which the game's other keys need.
void StartTextEntry() {
  InputSetTyping(true);
  SDL_StartTextInput();
}

void EndTextEntry() { InputSetTyping(false); }
