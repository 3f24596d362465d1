#include "platform/key_bindings.h"

#include <cstddef>

#include "platform/settings_text.h"

namespace {

struct ActionInfo {
  const char* Name;
  uint8_t Ascii, Scan;
  bool GivesCode;
};

// In the order of Action.
// clang-format off
constexpr ActionInfo Actions[ActionCount] = {
    {"", 0, 0, false},
    {"left", 0, 75, true},       {"right", 0, 77, true},     {"turn", 0, 72, true},  {"drop", 0, 80, true},
    {"turn_back", ' ', 0, true}, {"down_one", '5', 0, true}, {"pause", 27, 1, true}, {"enter", 13, 28, true},
    {"background", 's', 0, true},
    {"fullscreen", 0, 0, false}, {"screenshot", 0, 0, false},
};
// clang-format on

struct KeyInfo {
  uint8_t Place;
  const char* Name;     // as SDL_GetScancodeName gives it
  const char* WebCode;  // KeyboardEvent.code, "" where the browser has none
};

// The keys of the keyboards players have: the main block, the function
// keys, the cursor block, the keypad and the modifiers.
// clang-format off
constexpr KeyInfo Keys[] = {
    {4, "A", "KeyA"}, {5, "B", "KeyB"}, {6, "C", "KeyC"}, {7, "D", "KeyD"}, {8, "E", "KeyE"}, {9, "F", "KeyF"},
    {10, "G", "KeyG"}, {11, "H", "KeyH"}, {12, "I", "KeyI"}, {13, "J", "KeyJ"}, {14, "K", "KeyK"},
    {15, "L", "KeyL"}, {16, "M", "KeyM"}, {17, "N", "KeyN"}, {18, "O", "KeyO"}, {19, "P", "KeyP"},
    {20, "Q", "KeyQ"}, {21, "R", "KeyR"}, {22, "S", "KeyS"}, {23, "T", "KeyT"}, {24, "U", "KeyU"},
    {25, "V", "KeyV"}, {26, "W", "KeyW"}, {27, "X", "KeyX"}, {28, "Y", "KeyY"}, {29, "Z", "KeyZ"},
    {30, "1", "Digit1"}, {31, "2", "Digit2"}, {32, "3", "Digit3"}, {33, "4", "Digit4"}, {34, "5", "Digit5"},
    {35, "6", "Digit6"}, {36, "7", "Digit7"}, {37, "8", "Digit8"}, {38, "9", "Digit9"}, {39, "0", "Digit0"},
    {40, "Return", "Enter"}, {41, "Escape", "Escape"}, {42, "Backspace", "Backspace"}, {43, "Tab", "Tab"},
    {44, "Space", "Space"}, {45, "-", "Minus"}, {46, "=", "Equal"}, {47, "[", "BracketLeft"},
    {48, "]", "BracketRight"}, {49, "\\", "Backslash"}, {50, "#", ""}, {51, ";", "Semicolon"},
    {52, "'", "Quote"}, {53, "`", "Backquote"}, {54, ",", "Comma"}, {55, ".", "Period"}, {56, "/", "Slash"},
    {57, "CapsLock", "CapsLock"},
    {58, "F1", "F1"}, {59, "F2", "F2"}, {60, "F3", "F3"}, {61, "F4", "F4"}, {62, "F5", "F5"}, {63, "F6", "F6"},
    {64, "F7", "F7"}, {65, "F8", "F8"}, {66, "F9", "F9"}, {67, "F10", "F10"}, {68, "F11", "F11"},
    {69, "F12", "F12"},
    {70, "PrintScreen", "PrintScreen"}, {71, "ScrollLock", "ScrollLock"}, {72, "Pause", "Pause"},
    {73, "Insert", "Insert"}, {74, "Home", "Home"}, {75, "PageUp", "PageUp"}, {76, "Delete", "Delete"},
    {77, "End", "End"}, {78, "PageDown", "PageDown"}, {79, "Right", "ArrowRight"}, {80, "Left", "ArrowLeft"},
    {81, "Down", "ArrowDown"}, {82, "Up", "ArrowUp"},
    {83, "Numlock", "NumLock"}, {84, "Keypad /", "NumpadDivide"}, {85, "Keypad *", "NumpadMultiply"},
    {86, "Keypad -", "NumpadSubtract"}, {87, "Keypad +", "NumpadAdd"}, {88, "Keypad Enter", "NumpadEnter"},
    {89, "Keypad 1", "Numpad1"}, {90, "Keypad 2", "Numpad2"}, {91, "Keypad 3", "Numpad3"},
    {92, "Keypad 4", "Numpad4"}, {93, "Keypad 5", "Numpad5"}, {94, "Keypad 6", "Numpad6"},
    {95, "Keypad 7", "Numpad7"}, {96, "Keypad 8", "Numpad8"}, {97, "Keypad 9", "Numpad9"},
    {98, "Keypad 0", "Numpad0"}, {99, "Keypad .", "NumpadDecimal"},
    {101, "Application", "ContextMenu"}, {103, "Keypad =", "NumpadEqual"},
    {104, "F13", "F13"}, {105, "F14", "F14"}, {106, "F15", "F15"}, {107, "F16", "F16"}, {108, "F17", "F17"},
    {109, "F18", "F18"}, {110, "F19", "F19"}, {111, "F20", "F20"}, {112, "F21", "F21"}, {113, "F22", "F22"},
    {114, "F23", "F23"}, {115, "F24", "F24"},
    {224, "Left Ctrl", "ControlLeft"}, {225, "Left Shift", "ShiftLeft"}, {226, "Left Alt", "AltLeft"},
    {227, "Left GUI", "MetaLeft"}, {228, "Right Ctrl", "ControlRight"}, {229, "Right Shift", "ShiftRight"},
    {230, "Right Alt", "AltRight"}, {231, "Right GUI", "MetaRight"},
};
// clang-format on

struct OwnKey {
  uint8_t Place;
  Action Own;
};

// The keys whose own codes a screen acts on. Delete's scan code is the
// capital S's, so it shows the background in the menu too.
// clang-format off
constexpr OwnKey OwnKeys[] = {
    {80, Action::Left}, {79, Action::Right}, {82, Action::Turn}, {81, Action::Drop},
    {33, Action::Left}, {35, Action::Right}, {37, Action::Turn}, {31, Action::Drop}, {34, Action::DownOne},
    {92, Action::Left}, {94, Action::Right}, {96, Action::Turn}, {90, Action::Drop}, {93, Action::DownOne},
    {44, Action::TurnBack}, {41, Action::Pause}, {40, Action::Enter}, {88, Action::Enter},
    {22, Action::Background}, {76, Action::Background}, {99, Action::Background}, {69, Action::Screenshot},
    // The rest of the keypad: cursor keys or digits as Num Lock says.
    {89, Action::None}, {91, Action::None}, {95, Action::None}, {97, Action::None}, {98, Action::None},
};
// clang-format on

// Keys that change or lock others.
constexpr uint8_t ModifierKeys[] = {57, 71, 83, 224, 225, 226, 227, 228, 229, 230, 231};

// SDL_GameControllerButton's order.
// clang-format off
constexpr const char* ButtonNames[PadButtons] = {
    "a", "b", "x", "y", "back", "guide", "start", "leftstick", "rightstick", "leftshoulder", "rightshoulder",
    "dpup", "dpdown", "dpleft", "dpright", "misc1", "paddle1", "paddle2", "paddle3", "paddle4", "touchpad",
};
constexpr Action ButtonOwnActions[PadButtons] = {
    Action::Enter, Action::TurnBack, Action::DownOne, Action::Background, Action::Pause, Action::None,
    Action::Enter, Action::None, Action::None, Action::FullScreen, Action::FullScreen,
    Action::Turn, Action::Drop, Action::Left, Action::Right, Action::None, Action::None, Action::None,
    Action::None, Action::None, Action::None,
};
// clang-format on

// The names of a list, split at its commas. A "," key is no key of a list:
// it has no other name, and "," could not be told from the separator.
template <typename Each>
bool ForEachName(std::string_view list, Each each) {
  list = Trimmed(list);
  if (list.empty()) return true;
  for (;;) {
    const size_t comma = list.find(',');
    if (!each(Trimmed(list.substr(0, comma)))) return false;
    if (comma == std::string_view::npos) return true;
    list.remove_prefix(comma + 1);
  }
}

// Where a list's empty name is, for the message: "key" or "button".
std::string MissingName(std::string_view list, const char* kind) {
  std::string commas;
  for (char c : list)
    if (c != ' ' && c != '\t') commas += c;
  const std::string name = std::string(kind) + " name";
  if (commas.find_first_not_of(',') == std::string::npos)
    // The comma parts the names, so the comma key has no name a list can hold.
    return std::string("no ") + name + ", only " + (commas.size() == 1 ? "a comma" : "commas") +
           (kind[0] == 'k' ? " (a comma parts the names, so the comma key cannot be bound)" : "");
  if (commas.front() == ',') return "a " + name + " is missing before the first comma";
  if (commas.find(",,") != std::string::npos) return "a " + name + " is missing between two commas";
  return "a " + name + " is missing after the last comma";
}

std::string LineNote(int line) { return line > 0 ? " (line " + std::to_string(line) + ")" : ""; }

}  // namespace

const char* ActionName(Action action) {
  const int i = int(action);
  return i >= 0 && i < ActionCount ? Actions[i].Name : "";
}

bool ActionCode(Action action, uint8_t& ascii, uint8_t& scan) {
  const int i = int(action);
  if (i <= 0 || i >= ActionCount || !Actions[i].GivesCode) return false;
  ascii = Actions[i].Ascii;
  scan = Actions[i].Scan;
  return true;
}

int KeyPlaceByName(std::string_view name) {
  for (const KeyInfo& k : Keys)
    if (SameName(name, k.Name)) return k.Place;
  return 0;
}

const char* KeyNameOfPlace(int place) {
  for (const KeyInfo& k : Keys)
    if (k.Place == place) return k.Name;
  return "";
}

int KeyPlaceByWebCode(std::string_view code) {
  if (code.empty()) return 0;
  for (const KeyInfo& k : Keys)
    if (code == k.WebCode) return k.Place;
  return 0;
}

KeyOwnership KeyOwner(int place, Action& own) {
  own = Action::None;
  for (const OwnKey& k : OwnKeys) {
    if (k.Place != place) continue;
    own = k.Own;
    return KeyOwnership::Own;
  }
  for (uint8_t m : ModifierKeys)
    if (m == place) return KeyOwnership::Modifier;
  return KeyOwnership::Free;
}

int PadButtonByName(std::string_view name) {
  for (int b = 0; b < PadButtons; ++b)
    if (SameName(name, ButtonNames[b])) return b;
  return -1;
}

const char* PadButtonName(int button) { return button >= 0 && button < PadButtons ? ButtonNames[button] : ""; }

Action PadButtonOwnAction(int button) {
  return button >= 0 && button < PadButtons ? ButtonOwnActions[button] : Action::None;
}

Action BoundKey(const Bindings& bindings, int place) {
  return place > 0 && place < KeyPlaces ? bindings.Key[place] : Action::None;
}

Action PadButtonAction(const Bindings& bindings, int button) {
  if (button < 0 || button >= PadButtons) return Action::None;
  return bindings.Button[button] != Action::None ? bindings.Button[button] : ButtonOwnActions[button];
}

bool BindKeyList(Bindings& bindings, Action action, std::string_view list, int line, std::string& why) {
  why.clear();
  int places[KeyPlaces];
  int count = 0;
  const bool named = ForEachName(list, [&](std::string_view name) {
    const int place = KeyPlaceByName(name);
    Action own;
    if (place == 0) {
      why = name.empty() ? MissingName(list, "key") : "no key is named " + ShownInMessage(name);
      return false;
    }
    switch (KeyOwner(place, own)) {
      case KeyOwnership::Modifier:
        why = ShownInMessage(name) + " is a modifier or lock key: it cannot be bound";
        return false;
      case KeyOwnership::Own:
        // Its own action again adds nothing, and is no fault.
        if (own == action) return true;
        if (own == Action::None)
          why = ShownInMessage(name) + " is one of the game's own keys (the keypad's)";
        else
          why = ShownInMessage(name) + " is the game's own key for " + ActionName(own);
        return false;
      case KeyOwnership::Free: break;
    }
    const Action bound = bindings.Key[place];
    if (bound != Action::None && bound != action) {
      why = ShownInMessage(name) + " is bound to key." + ActionName(bound) + " already" +
            LineNote(bindings.KeyLine[place]);
      return false;
    }
    // The same key twice in a list is the same key once.
    for (int i = 0; i < count; ++i)
      if (places[i] == place) return true;
    places[count++] = place;
    return true;
  });
  if (!named) return false;
  for (int i = 0; i < count; ++i) {
    if (bindings.Key[places[i]] == Action::None) bindings.KeyLine[places[i]] = line;
    bindings.Key[places[i]] = action;
  }
  return true;
}

bool BindButtonList(Bindings& bindings, Action action, std::string_view list, int line, std::string& why) {
  why.clear();
  int buttons[PadButtons];
  int count = 0;
  const bool named = ForEachName(list, [&](std::string_view name) {
    const int button = PadButtonByName(name);
    if (button < 0) {
      why = name.empty() ? MissingName(list, "button") : "no button is named " + ShownInMessage(name);
      return false;
    }
    const Action bound = bindings.Button[button];
    if (bound != Action::None && bound != action) {
      why = ShownInMessage(name) + " is bound to pad." + ActionName(bound) + " already" +
            LineNote(bindings.ButtonLine[button]);
      return false;
    }
    // The same button twice in a list is the same button once.
    for (int i = 0; i < count; ++i)
      if (buttons[i] == button) return true;
    buttons[count++] = button;
    return true;
  });
  if (!named) return false;
  for (int i = 0; i < count; ++i) {
    if (bindings.Button[buttons[i]] == Action::None) bindings.ButtonLine[buttons[i]] = line;
    bindings.Button[buttons[i]] = action;
  }
  return true;
}
