// The keyboard in the page (web_keys.cpp), and the presses of the page's
// own buttons and its name field, which go the keys' way.
#pragma once

#include <cstdint>

#include "platform/keymap.h"

void StartKeys();
// A button of the page's went down: it gives its key and repeats it while
// held, as a key does. id tells held buttons apart for the typematic:
// ButtonIds and up, above every key's and controller's. While a name is
// typed only a button that gives Enter gives anything.
constexpr int ButtonIds = 1 << 30;
void PressButton(int id, BiosKey key, int64_t now);
void ReleaseButton(int id);
// A character typed into the page's name field: printable ASCII, Backspace
// (8) or Enter (13); anything else is dropped.
void TypeCharacter(uint8_t c);
