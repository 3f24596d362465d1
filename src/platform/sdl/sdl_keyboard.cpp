#include "platform/sdl/sdl_keyboard.h"

#include <SDL.h>

#include "platform/input.h"
#include "platform/interrupts.h"
#include "platform/screen_words.h"
#include "platform/sdl/sdl_trace.h"
#include "platform/text_entry.h"

namespace {

// A key bound to an action types nothing: the text input its press brings
// next is not the game's.
bool DropNextText = false;

WindowKey KeyWentDown(const SDL_KeyboardEvent& event, int64_t now) {
  // The keyboard's repeat is our own.
  if (event.repeat) return WindowKey::None;
  const SDL_Scancode scancode = event.keysym.scancode;
  TraceKey(event.timestamp, scancode);
  if (IsModifierPlace(scancode)) return WindowKey::None;
  // A key's text comes right after its press, or not at all; a key bound
  // to an action types nothing.
  const KeyPressed pressed = InputKeyPress(KeyDownOfSdl(scancode, event.keysym.sym, event.keysym.mod), now);
  DropNextText = pressed == KeyPressed::BoundText;
  switch (pressed) {
    case KeyPressed::FullScreen: return WindowKey::FullScreen;
    case KeyPressed::Screenshot: return WindowKey::Screenshot;
    case KeyPressed::Interrupt: RequestInterrupt(); break;
    default: break;  // the text input event brings a Text key's character
  }
  return WindowKey::None;
}

void Text(const char* text) {
  if (DropNextText) {
    DropNextText = false;
    return;
  }
  // UTF-8: a character beyond ASCII is dropped whole.
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p)
    if (*p < 0x80) InputText(*p);
}

}  // namespace

KeyDown KeyDownOfSdl(int scancode, int32_t keycode, uint16_t mod) {
  KeyDown down;
  down.Place = scancode;
  down.Character = keycode > 0 && keycode < 128 ? uint32_t(keycode) : 0;
  down.Shift = (mod & KMOD_SHIFT) != 0;
  down.Ctrl = (mod & KMOD_CTRL) != 0;
  down.Alt = (mod & KMOD_ALT) != 0;
  down.System = (mod & KMOD_GUI) != 0;
  down.KeypadDigits = KeypadGivesDigits((mod & KMOD_NUM) != 0, down.Shift);
  return down;
}

WindowKey HandleKeyboardEvent(const SDL_Event& event, int64_t now) {
  switch (event.type) {
    case SDL_KEYDOWN: return KeyWentDown(event.key, now);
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

// A window's screen reader reads no game picture: nothing to say.
void SayScreen(const char*) {}
