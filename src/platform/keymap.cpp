#include "platform/keymap.h"

namespace {

enum class Kind : uint8_t {
  Plain,     // gives its character as text
  Code,      // gives its code whatever the modifiers say (Enter, Esc, Backspace, Tab)
  Grey,      // 0 and then the scan code, whatever Num Lock says
  Keypad,    // a cursor key's code, or its digit as Num Lock says; 0: keypad 5, no cursor meaning
  Modifier,  // modifies or locks others
};

struct Place {
  int Number;
  const char* Name;     // as SDL_GetScancodeName gives it
  const char* WebCode;  // KeyboardEvent.code, "" where the browser has none
  Kind Is = Kind::Plain;
  uint8_t Ascii = 0, Scan = 0;
};

constexpr Kind Code = Kind::Code, Grey = Kind::Grey, Pad = Kind::Keypad, Mod = Kind::Modifier;

// The keys of the keyboards players have: the main block, the function
// keys, the cursor block, the keypad and the modifiers.
// clang-format off
constexpr Place Places[] = {
    {4, "A", "KeyA"}, {5, "B", "KeyB"}, {6, "C", "KeyC"}, {7, "D", "KeyD"}, {8, "E", "KeyE"}, {9, "F", "KeyF"},
    {10, "G", "KeyG"}, {11, "H", "KeyH"}, {12, "I", "KeyI"}, {13, "J", "KeyJ"}, {14, "K", "KeyK"},
    {15, "L", "KeyL"}, {16, "M", "KeyM"}, {17, "N", "KeyN"}, {18, "O", "KeyO"}, {19, "P", "KeyP"},
    {20, "Q", "KeyQ"}, {21, "R", "KeyR"}, {22, "S", "KeyS"}, {23, "T", "KeyT"}, {24, "U", "KeyU"},
    {25, "V", "KeyV"}, {26, "W", "KeyW"}, {27, "X", "KeyX"}, {28, "Y", "KeyY"}, {29, "Z", "KeyZ"},
    {30, "1", "Digit1"}, {31, "2", "Digit2"}, {32, "3", "Digit3"}, {33, "4", "Digit4"}, {34, "5", "Digit5"},
    {35, "6", "Digit6"}, {36, "7", "Digit7"}, {37, "8", "Digit8"}, {38, "9", "Digit9"}, {39, "0", "Digit0"},
    {40, "Return", "Enter", Code, 13, 28}, {41, "Escape", "Escape", Code, 27, 1},
    {42, "Backspace", "Backspace", Code, 8, 14}, {43, "Tab", "Tab", Code, 9, 15},
    {44, "Space", "Space"}, {45, "-", "Minus"}, {46, "=", "Equal"}, {47, "[", "BracketLeft"},
    {48, "]", "BracketRight"}, {49, "\\", "Backslash"}, {50, "#", ""}, {51, ";", "Semicolon"},
    {52, "'", "Quote"}, {53, "`", "Backquote"}, {54, ",", "Comma"}, {55, ".", "Period"}, {56, "/", "Slash"},
    {57, "CapsLock", "CapsLock", Mod},
    {58, "F1", "F1", Grey, 0, 59}, {59, "F2", "F2", Grey, 0, 60}, {60, "F3", "F3", Grey, 0, 61},
    {61, "F4", "F4", Grey, 0, 62}, {62, "F5", "F5", Grey, 0, 63}, {63, "F6", "F6", Grey, 0, 64},
    {64, "F7", "F7", Grey, 0, 65}, {65, "F8", "F8", Grey, 0, 66}, {66, "F9", "F9", Grey, 0, 67},
    {67, "F10", "F10", Grey, 0, 68}, {68, "F11", "F11"}, {69, "F12", "F12"},
    {70, "PrintScreen", "PrintScreen"}, {71, "ScrollLock", "ScrollLock", Mod}, {72, "Pause", "Pause"},
    {73, "Insert", "Insert", Grey, 0, 82}, {74, "Home", "Home", Grey, 0, 71},
    {75, "PageUp", "PageUp", Grey, 0, 73}, {76, "Delete", "Delete", Grey, 0, 83},
    {77, "End", "End", Grey, 0, 79}, {78, "PageDown", "PageDown", Grey, 0, 81},
    {79, "Right", "ArrowRight", Grey, 0, 77}, {80, "Left", "ArrowLeft", Grey, 0, 75},
    {81, "Down", "ArrowDown", Grey, 0, 80}, {82, "Up", "ArrowUp", Grey, 0, 72},
    {83, "Numlock", "NumLock", Mod}, {84, "Keypad /", "NumpadDivide"}, {85, "Keypad *", "NumpadMultiply"},
    {86, "Keypad -", "NumpadSubtract"}, {87, "Keypad +", "NumpadAdd"},
    {88, "Keypad Enter", "NumpadEnter", Code, 13, 28},
    {89, "Keypad 1", "Numpad1", Pad, 0, 79}, {90, "Keypad 2", "Numpad2", Pad, 0, 80},
    {91, "Keypad 3", "Numpad3", Pad, 0, 81}, {92, "Keypad 4", "Numpad4", Pad, 0, 75},
    {93, "Keypad 5", "Numpad5", Pad, 0, 0},  {94, "Keypad 6", "Numpad6", Pad, 0, 77},
    {95, "Keypad 7", "Numpad7", Pad, 0, 71}, {96, "Keypad 8", "Numpad8", Pad, 0, 72},
    {97, "Keypad 9", "Numpad9", Pad, 0, 73}, {98, "Keypad 0", "Numpad0", Pad, 0, 82},
    {99, "Keypad .", "NumpadDecimal", Pad, 0, 83},
    {101, "Application", "ContextMenu"}, {103, "Keypad =", "NumpadEqual"},
    {104, "F13", "F13"}, {105, "F14", "F14"}, {106, "F15", "F15"}, {107, "F16", "F16"}, {108, "F17", "F17"},
    {109, "F18", "F18"}, {110, "F19", "F19"}, {111, "F20", "F20"}, {112, "F21", "F21"}, {113, "F22", "F22"},
    {114, "F23", "F23"}, {115, "F24", "F24"},
    {224, "Left Ctrl", "ControlLeft", Mod}, {225, "Left Shift", "ShiftLeft", Mod},
    {226, "Left Alt", "AltLeft", Mod}, {227, "Left GUI", "MetaLeft", Mod},
    {228, "Right Ctrl", "ControlRight", Mod}, {229, "Right Shift", "ShiftRight", Mod},
    {230, "Right Alt", "AltRight", Mod}, {231, "Right GUI", "MetaRight", Mod},
    // Beyond the keyboard's page: SDL's mode switch (AltGr on some
    // layouts), where the browser has Fn. Neither has a name to bind.
    {257, "", "Fn", Mod},
};
// clang-format on

// The older names some browsers give the system keys.
constexpr struct {
  const char* WebCode;
  int Place;
} OtherWebCodes[] = {{"OSLeft", 227}, {"OSRight", 231}};

constexpr int EnterPlace = 40, KeypadEnterPlace = 88, F12Place = 69, PausePlace = 72;

const Place* Find(int place) {
  for (const Place& p : Places)
    if (p.Number == place) return &p;
  return nullptr;
}

}  // namespace

int KeyPlaceByWebCode(std::string_view code) {
  if (code.empty()) return 0;
  for (const Place& p : Places)
    if (code == p.WebCode) return p.Number;
  for (const auto& o : OtherWebCodes)
    if (code == o.WebCode) return o.Place;
  return 0;
}

const char* KeyNameOfPlace(int place) {
  const Place* p = place > 0 && place < KeyPlaces ? Find(place) : nullptr;
  return p ? p->Name : "";
}

const char* KeyWebCodeOfPlace(int place) {
  const Place* p = Find(place);
  return p ? p->WebCode : "";
}

bool IsModifierPlace(int place) {
  const Place* p = Find(place);
  return p && p->Is == Kind::Modifier;
}

bool KeypadGivesDigits(bool numLock, bool shift) { return numLock != shift; }

KeyAction TranslateKeyDown(const KeyDown& down, BiosKey& key) {
  key = BiosKey{0, 0};
  const bool enter = down.Place == EnterPlace || down.Place == KeypadEnterPlace;
  const bool c = down.Character == 'c' || down.Character == 'C';
  if (down.Ctrl && (c || down.Place == PausePlace)) return KeyInterrupt;
  if (down.Alt && enter) return KeyFullScreen;
  if (down.Place == F12Place) return KeyScreenshot;
  const Place* p = Find(down.Place);
  if (p && p->Is == Kind::Modifier) return KeyNone;
  if (down.HostTakesModified && (down.Ctrl || down.Alt || down.System)) return KeyNone;
  switch (p ? p->Is : Kind::Plain) {
    case Kind::Code:
    case Kind::Grey: key = BiosKey{p->Ascii, p->Scan}; return KeyCode;
    case Kind::Keypad:
      if (down.KeypadDigits) return KeyText;
      key.Scan = p->Scan;
      return p->Scan != 0 ? KeyCode : KeyNone;
    case Kind::Plain:
    case Kind::Modifier: break;
  }
  // Ctrl and a letter give no text, so they give nothing at all.
  return down.Ctrl ? KeyNone : KeyText;
}

bool TranslateTextChar(uint32_t character, BiosKey& key) {
  if (character < 32 || character > 126) return false;
  key = BiosKey{uint8_t(character), 0};
  return true;
}
