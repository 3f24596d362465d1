// Presses and releases of any input device, as the PC keyboard gave them:
// each press puts its BIOS code in the key buffer, and the last key held
// repeats it through the typematic (whose repeats the shared waits put in
// the buffer). The keyboard feeds this; another device (a game controller)
// can feed it the same way.
#pragma once

#include <cstdint>

struct Bindings;

struct BiosKey {
  uint8_t Ascii;  // 0 for an extended key
  uint8_t Scan;
};

// Keys are told apart by an id: the keyboard uses SDL scancodes, which are
// below InputOtherDeviceIds; another device numbers its buttons from there.
constexpr int InputOtherDeviceIds = 0x10000;

// A key went down. Its code may come with it, or later (a keyboard's
// character comes as text input after the key's own event).
void InputKeyDown(int id, int64_t now);
// A code for the buffer; the first after a key went down is the one it repeats.
void InputCode(BiosKey key);
// Both at once, for a device whose buttons know their code.
void InputPress(int id, BiosKey key, int64_t now);
void InputKeyUp(int id);
// Nothing is held any more (the window lost the keyboard).
void InputLetGo();
// A name is being typed (StartTextEntry to EndTextEntry).
void InputSetTyping(bool typing);
bool InputTyping();

// The keys and buttons the player's settings bind (none until set).
void InputSetBindings(const Bindings& bindings);
const Bindings& InputBindings();
