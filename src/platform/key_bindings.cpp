#include "platform/key_bindings.h"

#include <cstddef>

#include "platform/settings_text.h"

namespace {

// Rows are found by int(Action), so a new action needs its row at the same position. Ascii 0 with
// a scan code is an extended key; GivesCode, not the two zeros, tells that an action has no key
// code.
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

struct OwnKey {
  // A place absent both here and from ModifierKeys counts as free, so dropping a row lets the
  // settings rebind that key.
  uint8_t Place;
  Action Own;
};

// F10: in a browser the page takes it to leave the game for the page's own
// buttons, so no list binds it anywhere and a settings file means the same
// in every build. The desktop gives its code as it always has.
constexpr uint8_t PageKeysPlace = 67;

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
    {PageKeysPlace, Action::None},
};
// clang-format on

// SDL_GameControllerButton's order.
// clang-format off
constexpr const char* ButtonNames[PadButtons] = {
    "a", "b", "x", "y", "back", "guide", "start", "leftstick", "rightstick", "leftshoulder", "rightshoulder",
    "dpup", "dpdown", "dpleft", "dpright", "misc1", "paddle1", "paddle2", "paddle3", "paddle4", "touchpad",
};
// Read by the same index as ButtonNames, so the two must keep one order: button 9 is leftshoulder
// there and FullScreen here, button 11 dpup and Turn.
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
  // An empty list succeeds with no call, whereas an empty name beside a comma does reach each,
  // which has to refuse it.
  if (list.empty()) return true;
  for (;;) {
    const size_t comma = list.find(',');
    // With "Left, A" the comma is at 4: "Left" goes to each, five characters are removed and " A"
    // is trimmed to "A". With no comma left, substr takes the rest. A list ending in a comma, as
    // "A,", hands over one last empty name.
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
  // An enum with a uint8_t beneath can hold values past the last action, such as 200, so the index
  // is checked before the table is read.
  const int i = int(action);
  return i >= 0 && i < ActionCount ? Actions[i].Name : "";
}

bool ActionCode(Action action, uint8_t& ascii, uint8_t& scan) {
  const int i = int(action);
  // On false, ascii and scan are left as they were, so the caller must look at the result before
  // using them.
  if (i <= 0 || i >= ActionCount || !Actions[i].GivesCode) return false;
  ascii = Actions[i].Ascii;
  scan = Actions[i].Scan;
  return true;
}

int KeyPlaceByName(std::string_view name) {
  for (int place = 1; place < KeyPlaces; ++place) {
    const std::string_view named = KeyNameOfPlace(place);
    if (!named.empty() && SameName(name, named)) return place;
  }
  return 0;
}

KeyOwnership KeyOwner(int place, Action& own) {
  own = Action::None;
  for (const OwnKey& k : OwnKeys) {
    if (k.Place != place) continue;
    own = k.Own;
    return KeyOwnership::Own;
  }
  return IsModifierPlace(place) ? KeyOwnership::Modifier : KeyOwnership::Free;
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
  // None in the table means not bound, so the settings can give a button another action but cannot
  // silence one.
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
        if (place == PageKeysPlace)
          why = ShownInMessage(name) + " is the browser page's key to its own buttons: it cannot be bound";
        else if (own == Action::None)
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

Action BoundKeyDown(const Bindings& bindings, const KeyDown& down, KeyAction translated, bool typing) {
  if (typing || down.Ctrl || down.Alt || down.System) return Action::None;
  if (translated != KeyText && translated != KeyCode && translated != KeyNone) return Action::None;
  if (translated == KeyText && down.Shift) return Action::None;
  return BoundKey(bindings, down.Place);
}

KeyAction KeyDownAction(const Bindings& bindings, const KeyDown& down, bool typing, BiosKey& key, bool& boundText) {
  const KeyAction translated = TranslateKeyDown(down, key);
  const Action bound = BoundKeyDown(bindings, down, translated, typing);
  boundText = false;
  if (bound == Action::None) return translated;
  boundText = translated == KeyText;
  if (ActionCode(bound, key.Ascii, key.Scan)) return KeyCode;
  key = BiosKey{0, 0};
  return bound == Action::FullScreen ? KeyFullScreen : KeyScreenshot;
}
