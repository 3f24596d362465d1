// Presses and releases of any input device, as the PC keyboard gave them,
// written once for every port: each press puts its BIOS code in the key
// buffer, and the last key held repeats it through the typematic (whose
// repeats the shared waits put in the buffer). A port's keyboard hands its
// keys over as KeyDown (keymap.h); a controller (gamepad_map.h) or a button
// of the page feeds it by InputPress.
#pragma once

#include <cstdint>

#include "platform/keymap.h"

struct Bindings;

// Keys are told apart by an id: the keyboard's are its places (the page's
// keys of no known place get ids of their own below these), below
// InputOtherDeviceIds; another device numbers its buttons from there.
constexpr int InputOtherDeviceIds = 0x10000;

// What a key going down asks of the port.
enum class KeyPressed : uint8_t {
  Nothing,     // the game takes nothing (the page leaves it to the browser)
  Taken,       // its code went into the buffer
  Text,        // its character is the game's: the port hands it to InputText
  BoundText,   // a key that types, bound to an action: its character is not the game's
  FullScreen,  // the window's own keys
  Screenshot,
  Interrupt,  // Ctrl+C, Ctrl+Break: the port asks for the way out
};

// A key of the keyboard went down (the system's repeats are not passed:
// the repeat is our own). A modifier gives Nothing and leaves the repeat
// alone.
KeyPressed InputKeyPress(const KeyDown& down, int64_t now);
// A character of text: printable ASCII goes into the buffer, the first
// after a key went down being the one it repeats.
void InputText(uint32_t character);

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
