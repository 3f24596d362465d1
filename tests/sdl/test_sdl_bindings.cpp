// The player's keys and buttons on SDL: the names of the settings file are
// SDL's own, and what a bound key or button gives, with and without the
// modifiers and while a name is typed.
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>

#include "platform/gamepad_map.h"
#include "platform/input.h"
#include "platform/key_bindings.h"
#include "platform/keymap.h"
#include "platform/sdl/sdl_keyboard.h"

namespace {

// Every key the settings can name is named as SDL names its scancode, and
// SDL finds it by that name.
TEST(SdlBindings, KeyAndButtonNamesAreSdlsOwn) {
  int named = 0;
  // A place is used directly as an SDL scancode number here, so the cast below needs no table.
  // Place 0 is left out, as it is SDL's unknown scancode.
  for (int place = 1; place < KeyPlaces; ++place) {
    const std::string name = KeyNameOfPlace(place);
    // Places without a name can't be written in the settings and are passed over, which is why the
    // named ones are counted.
    if (name.empty()) continue;
    ++named;
    EXPECT_EQ(name, SDL_GetScancodeName(SDL_Scancode(place))) << place;
    // The way back is checked too: two places sharing a name would pass the line above but fail
    // here for one of them.
    EXPECT_EQ(int(SDL_GetScancodeFromName(name.c_str())), place) << name;
    EXPECT_EQ(KeyPlaceByName(name), place) << name;
  }
  // Without this floor the loop would pass even if every name came back empty.
  EXPECT_GE(named, 110);
  for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b) {
    const char* sdl = SDL_GameControllerGetStringForButton(SDL_GameControllerButton(b));
    // Compared as text, since the two tables hold their own strings at different addresses.
    EXPECT_STREQ(PadButtonName(b), sdl) << b;
    EXPECT_EQ(PadButtonByName(sdl), b) << sdl;
  }
  EXPECT_EQ(PadButtons, int(SDL_CONTROLLER_BUTTON_MAX));
  // A controller's ids are above every scancode.
  EXPECT_GE(InputOtherDeviceIds, int(SDL_NUM_SCANCODES));
}

// The page's path and the desktop's meet at the place: every place's web
// code gives the key its SDL scancode gives, on a US layout.
TEST(SdlBindings, EveryPlacesWebCodeAndScancodeGiveTheSameKey) {
  int compared = 0;
  for (int place = 1; place < KeyPlaces; ++place) {
    const char* code = KeyWebCodeOfPlace(place);
    // An empty code marks a place that has no web code, so there is nothing to compare.
    if (*code == 0) continue;
    ++compared;
    const SDL_Keycode keycode = SDL_GetKeyFromScancode(SDL_Scancode(place));
    for (const uint16_t mod : {uint16_t(KMOD_NONE), uint16_t(KMOD_LSHIFT), uint16_t(KMOD_LCTRL), uint16_t(KMOD_LALT)}) {
      const KeyDown desktop = KeyDownOfSdl(place, keycode, mod);
      // A copy, so that keycode and modifiers stay equal and only the way the place was found can
      // make a difference.
      KeyDown page = desktop;
      page.Place = KeyPlaceByWebCode(code);
      EXPECT_EQ(page.Place, place) << code;
      // The two start out unequal on purpose: if a translation reported KeyCode but left its key
      // unwritten, 1 against 2 would fail below.
      BiosKey fromDesktop{1, 1}, fromPage{2, 2};
      const KeyAction a = TranslateKeyDown(desktop, fromDesktop), b = TranslateKeyDown(page, fromPage);
      EXPECT_EQ(a, b) << code << " " << mod;
      // Only KeyCode promises a BIOS code. After another action the keys may still hold their
      // unequal starting values.
      if (a == KeyCode) {
        EXPECT_EQ(fromDesktop.Ascii, fromPage.Ascii) << code;
        EXPECT_EQ(fromDesktop.Scan, fromPage.Scan) << code;
      }
    }
  }
  EXPECT_GE(compared, 110);
}

// Builds the table the tests below share: fixed keys for four actions, and the buttons named in
// settings, all bound to Turn.
Bindings Bound(const char* settings) {
  Bindings b;
  std::string why;
  const struct {
    Action A;
    const char* List;
  } lists[] = {{Action::Left, "A, Home"}, {Action::Turn, "W"}, {Action::FullScreen, "F11"}, {Action::Pause, "F13"}};
  // EXPECT and not ASSERT: a fatal assertion returns without a value, which a function returning
  // Bindings can't do.
  for (const auto& l : lists) EXPECT_TRUE(BindKeyList(b, l.A, l.List, 1, why)) << why;
  EXPECT_TRUE(BindButtonList(b, Action::Turn, settings, 2, why)) << why;
  return b;
}

TEST(SdlBindings, ABoundKeyGivesItsActionUnlessAModifierOrTheNameEntrySaysOtherwise) {
  const Bindings b = Bound("leftshoulder");
  const struct {
    const char* What;
    SDL_Scancode Scancode;
    uint16_t Mod;
    bool Typing;
    Action Want;
  } cases[] = {
      {"a bound letter", SDL_SCANCODE_A, KMOD_NONE, false, Action::Left},
      {"a bound letter, Caps Lock on", SDL_SCANCODE_A, KMOD_CAPS, false, Action::Left},
      {"a bound letter, Num Lock on", SDL_SCANCODE_W, KMOD_NUM, false, Action::Turn},
      {"Shift and a bound letter types its capital", SDL_SCANCODE_A, KMOD_LSHIFT, false, Action::None},
      {"Ctrl and a bound letter", SDL_SCANCODE_A, KMOD_LCTRL, false, Action::None},
      {"Alt and a bound letter", SDL_SCANCODE_A, KMOD_RALT, false, Action::None},
      {"the system's key and a bound letter", SDL_SCANCODE_A, KMOD_LGUI, false, Action::None},
      {"a bound grey key, Shift too", SDL_SCANCODE_HOME, KMOD_LSHIFT, false, Action::Left},
      {"a bound key of no code", SDL_SCANCODE_F13, KMOD_NONE, false, Action::Pause},
      {"a bound key for the window", SDL_SCANCODE_F11, KMOD_NONE, false, Action::FullScreen},
      {"a key not bound", SDL_SCANCODE_B, KMOD_NONE, false, Action::None},
      {"a bound letter while a name is typed", SDL_SCANCODE_A, KMOD_NONE, true, Action::None},
      {"a bound grey key while a name is typed", SDL_SCANCODE_HOME, KMOD_NONE, true, Action::None},
  };
  for (const auto& c : cases) {
    BiosKey key;
    const KeyDown down = KeyDownOfSdl(c.Scancode, SDL_GetKeyFromScancode(c.Scancode), c.Mod);
    // Translation comes first because BoundKeyDown takes its result as well as the key itself.
    // Shift shows the difference: with it A gives up its binding, while Home keeps Left.
    const KeyAction translated = TranslateKeyDown(down, key);
    EXPECT_EQ(BoundKeyDown(b, down, translated, c.Typing), c.Want) << c.What;
  }
  // The window's own keys stand whatever is bound.
  BiosKey key;
  const KeyDown altEnterDown = KeyDownOfSdl(SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT);
  const KeyAction altEnter = TranslateKeyDown(altEnterDown, key);
  EXPECT_EQ(altEnter, KeyFullScreen);
  EXPECT_EQ(BoundKeyDown(b, altEnterDown, altEnter, false), Action::None);
}

TEST(SdlBindings, ABoundButtonGivesItsActionInsteadOfItsOwn) {
  // An empty table, under which each button keeps its own meaning.
  const Bindings none;
  const Bindings b = Bound("leftshoulder, guide");
  Bindings moreEnter;
  std::string why;
  // ASSERT here, since the cases that use this table mean nothing if a binding was refused.
  ASSERT_TRUE(BindButtonList(moreEnter, Action::Enter, "rightstick", 1, why));
  ASSERT_TRUE(BindButtonList(moreEnter, Action::Screenshot, "misc1", 2, why));
  const struct {
    const char* What;
    const Bindings* With;
    SDL_GameControllerButton Button;
    bool Typing;
    KeyAction Want;
    // Looked at only where Want is KeyCode; the zeros in the other rows are filler. A button bound
    // to Turn is expected to give 0 and 72, the code of the Up key.
    uint8_t Ascii, Scan;
  } cases[] = {
      {"a shoulder, its own", &none, SDL_CONTROLLER_BUTTON_LEFTSHOULDER, false, KeyFullScreen, 0, 0},
      {"a shoulder bound to turn", &b, SDL_CONTROLLER_BUTTON_LEFTSHOULDER, false, KeyCode, 0, 72},
      {"the other shoulder, not bound", &b, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, false, KeyFullScreen, 0, 0},
      {"a button of no use, bound", &b, SDL_CONTROLLER_BUTTON_GUIDE, false, KeyCode, 0, 72},
      {"a button of no use, not bound", &none, SDL_CONTROLLER_BUTTON_GUIDE, false, KeyNone, 0, 0},
      {"A, its own Enter", &b, SDL_CONTROLLER_BUTTON_A, false, KeyCode, 13, 28},
      {"bound to turn, while a name is typed", &b, SDL_CONTROLLER_BUTTON_LEFTSHOULDER, true, KeyNone, 0, 0},
      {"A, while a name is typed", &b, SDL_CONTROLLER_BUTTON_A, true, KeyCode, 13, 28},
      {"bound to Enter, while a name is typed", &moreEnter, SDL_CONTROLLER_BUTTON_RIGHTSTICK, true, KeyCode, 13, 28},
      {"bound to the picture", &moreEnter, SDL_CONTROLLER_BUTTON_MISC1, false, KeyScreenshot, 0, 0},
  };
  for (const auto& c : cases) {
    // 99 is no code the cases expect, so a button that claims KeyCode without filling in the key
    // fails.
    BiosKey key{99, 99};
    EXPECT_EQ(TranslatePadButton(*c.With, int(c.Button), c.Typing, key), c.Want) << c.What;
    if (c.Want == KeyCode) {
      EXPECT_EQ(key.Ascii, c.Ascii) << c.What;
      EXPECT_EQ(key.Scan, c.Scan) << c.What;
    }
  }
}

}  // namespace
