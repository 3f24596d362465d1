/*
 * Passes presses, codes and releases from the devices on to the key buffer and the typematic, and
 * keeps the typing flag and the bindings they share.
 */
#include "platform/sdl/sdl_input.h"

#include "platform/key_bindings.h"
#include "platform/machine.h"
#include "platform/typematic.h"

namespace {

bool Typing = false;
Bindings Bound;

}  // namespace

void InputKeyDown(int id, int64_t now) { TypematicPress(id, now); }

void InputCode(BiosKey key) {
  PushBiosKey(key.Ascii, key.Scan);
  TypematicSetCode(key.Ascii, key.Scan);
}

// The press goes first, as the code that follows it is the one it repeats.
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
