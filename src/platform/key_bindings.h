// The player's own keys and buttons: the game's actions, the keys and
// controller buttons by their names, and the lists of the settings file
// (key.left = Left, A) read into a table the platforms look keys up in.
// Pure, and the same for the desktop and the page, so a list is checked
// alike on both.
//
// A key is known by its place on the keyboard (keymap.h), and named as SDL
// names that place on a US keyboard: "A", "Left", "Keypad 4", "F5", "Space".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/keymap.h"

// What a key or a button can be made to do. Each of the first nine gives
// the code of one of the game's own keys; the last two are the window's.
enum class Action : uint8_t {
  None,
  Left,        // 0 and 75, the cursor key Left
  Right,       // 0 and 77
  Turn,        // 0 and 72, Up
  Drop,        // 0 and 80, Down
  TurnBack,    // Space
  DownOne,     // '5'
  Pause,       // Esc
  Enter,       // Enter
  Background,  // 's', the menu's look at the background
  FullScreen,  // Alt+Enter
  Screenshot,  // F12
};
constexpr int ActionCount = 12;  // with None

// The action's name in the settings ("left", "turn_back"), "" for None.
const char* ActionName(Action action);
// The code the action gives the game; false for the window's two and None.
bool ActionCode(Action action, uint8_t& ascii, uint8_t& scan);

// ---- Keys ----

// The place of a key by its name, any case ("left", "Keypad 4"); 0 for a
// name it does not know.
int KeyPlaceByName(std::string_view name);

// A key the game already gives a code of its own that some screen acts on
// (the arrows, the digits 2, 4, 5, 6 and 8, the keypad, Enter, Esc, Space,
// S, Delete, F12) keeps it: its action, or None for a keypad key whose
// code no screen uses. Lock and modifier keys are never bound either.
enum class KeyOwnership : uint8_t { Free, Own, Modifier };
KeyOwnership KeyOwner(int place, Action& own);

// ---- Controller buttons ----

constexpr int PadButtons = 21;  // SDL's buttons: a, b, x, y ... touchpad

// SDL's name of a button (a, b, back, leftshoulder, dpup ...), any case;
// -1 for a name it does not know.
int PadButtonByName(std::string_view name);
const char* PadButtonName(int button);
// What a button does when the settings do not say: its own action.
Action PadButtonOwnAction(int button);

// ---- The lists ----

// The keys and buttons the settings bind, by place and by button.
struct Bindings {
  Action Key[KeyPlaces] = {};
  Action Button[PadButtons] = {};
  // The settings line that bound each, to name it when another would.
  int KeyLine[KeyPlaces] = {};
  int ButtonLine[PadButtons] = {};
};

// The action a key is bound to, None when it is not.
Action BoundKey(const Bindings& bindings, int place);
// The action a controller's button gives: the one bound to it, else its own.
Action PadButtonAction(const Bindings& bindings, int button);

// Binds the keys of a list ("Left, A, F5") to action, as settings line
// number `line`. A list is taken whole or not at all: an unknown name, a
// key of the game's own, or one bound to another action already is named
// in why, and nothing of the list is bound. An empty list binds nothing.
bool BindKeyList(Bindings& bindings, Action action, std::string_view list, int line, std::string& why);
// The same for controller buttons ("leftshoulder, y"). A button named
// gives the action instead of its own; the keyboard always keeps the
// game's own keys, so no button named here can lock a player out.
bool BindButtonList(Bindings& bindings, Action action, std::string_view list, int line, std::string& why);

// What a key going down does as the player's settings bind it, given what
// TranslateKeyDown made of it: None where that stands. It stands for a key
// the settings do not bind, one pressed with Ctrl, Alt or the system's key
// (Ctrl+C, Alt+Enter and the system's shortcuts keep their meaning), one
// that types pressed with Shift (Shift and a letter types its capital as
// ever, so Shift+K is Left whatever K is bound to), and for every key
// while a name is typed.
Action BoundKeyDown(const Bindings& bindings, const KeyDown& down, KeyAction translated, bool typing);

// Both: what the key gives, bound or its own. boundText says a KeyText key
// was taken by its binding, so the text its press brings is not the game's.
KeyAction KeyDownAction(const Bindings& bindings, const KeyDown& down, bool typing, BiosKey& key, bool& boundText);
