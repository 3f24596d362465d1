// The keys by their places into the BIOS codes, for every port: the desktop
// passes its scancode as the place, the page its KeyboardEvent.code.
#include <gtest/gtest.h>

#include <string>

#include "platform/input.h"
#include "platform/key_bindings.h"
#include "platform/keymap.h"

namespace {

// The modifiers held, as a port reads them.
enum : uint8_t { None = 0, Shift = 1, Ctrl = 2, Alt = 4, NumLock = 8, System = 16 };

int PlaceNamed(const char* name) {
  const int place = KeyPlaceByName(name);
  EXPECT_NE(place, 0) << name;
  return place;
}

// A key going down as the desktop hands it over: Num Lock, turned round by
// Shift, says what the keypad gives.
KeyDown DesktopKey(const char* name, uint32_t character, uint8_t mods) {
  KeyDown down;
  down.Place = PlaceNamed(name);
  down.Character = character;
  down.Shift = (mods & Shift) != 0;
  down.Ctrl = (mods & Ctrl) != 0;
  down.Alt = (mods & Alt) != 0;
  down.System = (mods & System) != 0;
  down.KeypadDigits = KeypadGivesDigits((mods & NumLock) != 0, down.Shift);
  return down;
}

struct KeyCase {
  const char* What;
  const char* Place;
  uint32_t Character;
  uint8_t Mods;
  KeyAction Action;
  uint8_t Ascii;
  uint8_t Scan;
};

// clang-format off
const KeyCase KeyCases[] = {
    {"Enter", "Return", 0, None, KeyCode, 13, 28},
    {"keypad Enter", "Keypad Enter", 0, NumLock, KeyCode, 13, 28},
    {"Esc", "Escape", 0, None, KeyCode, 27, 1},
    {"Backspace", "Backspace", 0, None, KeyCode, 8, 14},
    {"Tab", "Tab", 0, Shift, KeyCode, 9, 15},
    {"Up", "Up", 0, None, KeyCode, 0, 72},
    {"Down", "Down", 0, NumLock, KeyCode, 0, 80},
    {"Left", "Left", 0, None, KeyCode, 0, 75},
    {"Right", "Right", 0, Shift, KeyCode, 0, 77},
    {"Home", "Home", 0, None, KeyCode, 0, 71},
    {"End", "End", 0, None, KeyCode, 0, 79},
    {"PgUp", "PageUp", 0, None, KeyCode, 0, 73},
    {"PgDn", "PageDown", 0, None, KeyCode, 0, 81},
    {"Ins", "Insert", 0, None, KeyCode, 0, 82},
    {"Del", "Delete", 0, None, KeyCode, 0, 83},
    {"F1", "F1", 0, None, KeyCode, 0, 59},
    {"F10", "F10", 0, None, KeyCode, 0, 68},
    // The keypad: cursor keys with Num Lock off, digits (as text) with it on;
    // Shift turns Num Lock round.
    {"keypad 8, Num Lock off", "Keypad 8", 0, None, KeyCode, 0, 72},
    {"keypad 2, Num Lock off", "Keypad 2", 0, None, KeyCode, 0, 80},
    {"keypad 4, Num Lock off", "Keypad 4", 0, None, KeyCode, 0, 75},
    {"keypad 6, Num Lock off", "Keypad 6", 0, None, KeyCode, 0, 77},
    {"keypad 7, Num Lock off", "Keypad 7", 0, None, KeyCode, 0, 71},
    {"keypad 3, Num Lock off", "Keypad 3", 0, None, KeyCode, 0, 81},
    {"keypad 0, Num Lock off", "Keypad 0", 0, None, KeyCode, 0, 82},
    {"keypad period, Num Lock off", "Keypad .", 0, None, KeyCode, 0, 83},
    {"keypad 5, Num Lock off", "Keypad 5", 0, None, KeyNone, 0, 0},
    {"keypad 8, Num Lock on", "Keypad 8", 0, NumLock, KeyText, 0, 0},
    {"keypad 5, Num Lock on", "Keypad 5", 0, NumLock, KeyText, 0, 0},
    {"keypad 4, Num Lock off, Shift", "Keypad 4", 0, Shift, KeyText, 0, 0},
    {"keypad 4, Num Lock on, Shift", "Keypad 4", 0, NumLock | Shift, KeyCode, 0, 75},
    // Printable keys give nothing themselves: their text input does, once.
    {"letter", "A", 'a', None, KeyText, 0, 0},
    {"capital letter", "A", 'a', Shift, KeyText, 0, 0},
    {"top-row digit", "2", '2', None, KeyText, 0, 0},
    {"space", "Space", ' ', None, KeyText, 0, 0},
    {"shift alone", "Left Shift", 0, Shift, KeyNone, 0, 0},
    {"Ctrl and a letter", "X", 'x', Ctrl, KeyNone, 0, 0},
    // The window's own keys.
    {"Alt+Enter", "Return", 0, Alt, KeyFullScreen, 0, 0},
    {"F12", "F12", 0, None, KeyScreenshot, 0, 0},
    {"Ctrl+C", "C", 'c', Ctrl, KeyInterrupt, 0, 0},
    // On a Dvorak layout C sits where QWERTY has I: Ctrl+C follows the
    // letter printed on the key, not its place.
    {"Ctrl+C by its letter", "I", 'c', Ctrl, KeyInterrupt, 0, 0},
    {"Ctrl on the QWERTY C place of another letter", "C", 'j', Ctrl, KeyNone, 0, 0},
    {"Ctrl+Break", "Pause", 0, Ctrl, KeyInterrupt, 0, 0},
};
// clang-format on

TEST(Keymap, KeyDownGivesTheBiosCode) {
  for (const KeyCase& c : KeyCases) {
    BiosKey key{99, 99};
    KeyAction action = TranslateKeyDown(DesktopKey(c.Place, c.Character, c.Mods), key);
    EXPECT_EQ(action, c.Action) << c.What;
    if (action == KeyCode) {
      EXPECT_EQ(key.Ascii, c.Ascii) << c.What;
      EXPECT_EQ(key.Scan, c.Scan) << c.What;
    }
  }
}

TEST(Keymap, TextGivesPrintableAsciiOnly) {
  BiosKey key{};
  ASSERT_TRUE(TranslateTextChar('K', key));
  EXPECT_EQ(key.Ascii, 'K');  // capital K: the game takes it as Left
  ASSERT_TRUE(TranslateTextChar(' ', key));
  EXPECT_EQ(key.Ascii, 32);
  ASSERT_TRUE(TranslateTextChar('~', key));
  EXPECT_EQ(key.Ascii, 126);
  // A character code 0 would read as the start of an extended key.
  for (uint32_t c : {0u, 13u, 27u, 127u, 0xe9u, 0x20acu}) EXPECT_FALSE(TranslateTextChar(c, key)) << c;
}

// The page hands over the browser's code: every place with one is found by
// it, and a key of no place (an unknown code) is an ordinary key.
TEST(Keymap, EveryWebCodeFindsItsPlace) {
  int coded = 0;
  for (int place = 1; place < KeyPlaces; ++place) {
    const std::string code = KeyWebCodeOfPlace(place);
    if (code.empty()) continue;
    ++coded;
    EXPECT_EQ(KeyPlaceByWebCode(code), place) << code;
  }
  EXPECT_GE(coded, 110);
  EXPECT_EQ(KeyPlaceByWebCode(""), 0);
  EXPECT_EQ(KeyPlaceByWebCode("NoSuchKey"), 0);
  // The older names of the system keys, and Fn: modifiers all.
  for (const char* code : {"OSLeft", "OSRight", "MetaLeft", "Fn", "CapsLock", "NumLock", "ScrollLock", "ShiftRight"})
    EXPECT_TRUE(IsModifierPlace(KeyPlaceByWebCode(code))) << code;
  for (const char* code : {"KeyA", "Enter", "F12", "Numpad5", "NoSuchKey"})
    EXPECT_FALSE(IsModifierPlace(KeyPlaceByWebCode(code))) << code;
}

// The page: the browser has applied Num Lock already, and what Ctrl, Alt
// or the system key make of a key is the browser's.
TEST(Keymap, ThePageLeavesModifiedKeysToTheBrowser) {
  const struct {
    const char* What;
    const char* Code;
    uint32_t Character;
    uint8_t Mods;
    KeyAction Action;
    uint8_t Ascii, Scan;
  } cases[] = {
      {"a letter", "KeyK", 'K', Shift, KeyText, 0, 0},
      {"an arrow", "ArrowLeft", 0, None, KeyCode, 0, 75},
      {"Ctrl and an arrow", "ArrowLeft", 0, Ctrl, KeyNone, 0, 0},
      {"Alt and a letter", "KeyF", 'f', Alt, KeyNone, 0, 0},
      {"the system key and Tab", "Tab", 0, System, KeyNone, 0, 0},
      {"Ctrl and Enter", "Enter", 0, Ctrl, KeyNone, 0, 0},
      {"Alt+Enter", "NumpadEnter", 0, Alt, KeyFullScreen, 0, 0},
      {"Ctrl+C, Shift too", "KeyC", 'C', Ctrl | Shift, KeyInterrupt, 0, 0},
      {"Ctrl+F12", "F12", 0, Ctrl, KeyScreenshot, 0, 0},
      {"keypad, Num Lock on", "Numpad4", '4', None, KeyText, 0, 0},
      {"keypad, Num Lock off", "Numpad4", 0, None, KeyCode, 0, 75},
      {"a key of no place", "IntlBackslash", '<', None, KeyText, 0, 0},
  };
  for (const auto& c : cases) {
    KeyDown down;
    down.Place = KeyPlaceByWebCode(c.Code);
    down.Character = c.Character;
    down.Shift = (c.Mods & Shift) != 0;
    down.Ctrl = (c.Mods & Ctrl) != 0;
    down.Alt = (c.Mods & Alt) != 0;
    down.System = (c.Mods & System) != 0;
    down.KeypadDigits = c.Character != 0;
    down.HostTakesModified = true;
    BiosKey key{99, 99};
    EXPECT_EQ(TranslateKeyDown(down, key), c.Action) << c.What;
    if (c.Action == KeyCode) {
      EXPECT_EQ(key.Ascii, c.Ascii) << c.What;
      EXPECT_EQ(key.Scan, c.Scan) << c.What;
    }
  }
}

Bindings Bound() {
  Bindings b;
  std::string why;
  const struct {
    Action A;
    const char* List;
  } lists[] = {{Action::Left, "A, Home"}, {Action::Turn, "W"}, {Action::FullScreen, "F11"}, {Action::Pause, "F13"}};
  for (const auto& l : lists) EXPECT_TRUE(BindKeyList(b, l.A, l.List, 1, why)) << why;
  return b;
}

// What a bound key gives, with and without the modifiers and while a name
// is typed.
TEST(Keymap, ABoundKeyGivesItsActionUnlessAModifierOrTheNameEntrySaysOtherwise) {
  const Bindings b = Bound();
  const struct {
    const char* What;
    const char* Place;
    uint32_t Character;
    uint8_t Mods;
    bool Typing;
    Action Want;
  } cases[] = {
      {"a bound letter", "A", 'a', None, false, Action::Left},
      {"a bound letter, Num Lock on", "W", 'w', NumLock, false, Action::Turn},
      {"Shift and a bound letter types its capital", "A", 'a', Shift, false, Action::None},
      {"Ctrl and a bound letter", "A", 'a', Ctrl, false, Action::None},
      {"Alt and a bound letter", "A", 'a', Alt, false, Action::None},
      {"the system's key and a bound letter", "A", 'a', System, false, Action::None},
      {"a bound grey key, Shift too", "Home", 0, Shift, false, Action::Left},
      {"a bound key of no code", "F13", 0, None, false, Action::Pause},
      {"a bound key for the window", "F11", 0, None, false, Action::FullScreen},
      {"a key not bound", "B", 'b', None, false, Action::None},
      {"a bound letter while a name is typed", "A", 'a', None, true, Action::None},
      {"a bound grey key while a name is typed", "Home", 0, None, true, Action::None},
  };
  for (const auto& c : cases) {
    const KeyDown down = DesktopKey(c.Place, c.Character, c.Mods);
    BiosKey key;
    const KeyAction translated = TranslateKeyDown(down, key);
    EXPECT_EQ(BoundKeyDown(b, down, translated, c.Typing), c.Want) << c.What;
  }
  // The window's own keys stand whatever is bound.
  BiosKey key;
  const KeyDown altEnter = DesktopKey("Return", 0, Alt);
  EXPECT_EQ(TranslateKeyDown(altEnter, key), KeyFullScreen);
  EXPECT_EQ(BoundKeyDown(b, altEnter, KeyFullScreen, false), Action::None);
}

// Both together: a bound key gives its action's code, and one whose text
// would have come says so, for that text is then not the game's.
TEST(Keymap, KeyDownActionGivesTheBoundCodeOrTheKeysOwn) {
  const Bindings b = Bound();
  const struct {
    const char* What;
    const char* Place;
    uint32_t Character;
    KeyAction Want;
    uint8_t Ascii, Scan;
    bool BoundText;
  } cases[] = {
      {"a bound letter", "A", 'a', KeyCode, 0, 75, true},
      {"a bound grey key", "Home", 0, KeyCode, 0, 75, false},
      {"a bound key for the window, whose text (none) would come", "F11", 0, KeyFullScreen, 0, 0, true},
      {"a letter not bound", "B", 'b', KeyText, 0, 0, false},
      {"a grey key not bound", "End", 0, KeyCode, 0, 79, false},
  };
  for (const auto& c : cases) {
    BiosKey key{99, 99};
    bool boundText = !c.BoundText;
    EXPECT_EQ(KeyDownAction(b, DesktopKey(c.Place, c.Character, None), false, key, boundText), c.Want) << c.What;
    EXPECT_EQ(boundText, c.BoundText) << c.What;
    if (c.Want == KeyCode) {
      EXPECT_EQ(key.Ascii, c.Ascii) << c.What;
      EXPECT_EQ(key.Scan, c.Scan) << c.What;
    }
  }
}

}  // namespace
