/*
 * Presses reach the key buffer by two routes that meet in InputCode: coded or bound keys go at
 * once, typed ones later through InputText. Either way the typematic hears of the press before its
 * code. Typing and Bound persist between calls and affect only InputKeyPress.
 */
#include "platform/input.h"

#include "platform/key_bindings.h"
#include "platform/machine.h"
#include "platform/typematic.h"

namespace {

bool Typing = false;
Bindings Bound;

}  // namespace

KeyPressed InputKeyPress(const KeyDown& down, int64_t now) {
  // Leaves before InputKeyDown, so pressing Shift does not disturb the key being repeated.
  if (IsModifierPlace(down.Place)) return KeyPressed::Nothing;
  InputKeyDown(down.Place, now);
  BiosKey key;
  bool boundText = false;
  switch (KeyDownAction(Bound, down, Typing, key, boundText)) {
    case KeyCode: InputCode(key); return boundText ? KeyPressed::BoundText : KeyPressed::Taken;
    case KeyText: return KeyPressed::Text;
    // The press was registered above; letting go keeps it from repeating.
    case KeyFullScreen: InputLetGo(); return KeyPressed::FullScreen;
    case KeyScreenshot: InputLetGo(); return KeyPressed::Screenshot;
    case KeyInterrupt: return KeyPressed::Interrupt;
    case KeyNone: break;
  }
  return KeyPressed::Nothing;
}

void InputText(uint32_t character) {
  BiosKey key;
  if (TranslateTextChar(character, key)) InputCode(key);
}

void InputKeyDown(int id, int64_t now) { TypematicPress(id, now); }

void InputCode(BiosKey key) {
  // A full buffer drops the code, but the typematic still gets it.
  PushBiosKey(key.Ascii, key.Scan);
  TypematicSetCode(key.Ascii, key.Scan);
}

void InputPress(int id, BiosKey key, int64_t now) {
  InputKeyDown(id, now);
  InputCode(key);
}

void InputKeyUp(int id) { TypematicRelease(id); }

void InputLetGo() { TypematicStop(); }

void InputSetTyping(bool typing) { Typing = typing; }

bool InputTyping() { return Typing; }

void InputSetBindings(const Bindings& bindings) { Bound = bindings; }

const Bindings& InputBindings() { return Bound; }
