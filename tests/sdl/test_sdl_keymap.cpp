// The key translation of the real platform: SDL's keys and text into the
// BIOS codes.
#include <gtest/gtest.h>

#include "platform/sdl/sdl_keymap.h"

namespace {

struct KeyCase {
  const char* What;
  SDL_Scancode Scancode;
  SDL_Keycode Keycode;
  uint16_t Mod;
  KeyAction Action;
  uint8_t Ascii;
  uint8_t Scan;
};

// clang-format off
const KeyCase KeyCases[] = {
    {"Enter", SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_NONE, KeyCode, 13, 28},
    {"keypad Enter", SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, KMOD_NUM, KeyCode, 13, 28},
    {"Esc", SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, KMOD_NONE, KeyCode, 27, 1},
    {"Backspace", SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, KMOD_NONE, KeyCode, 8, 14},
    {"Tab", SDL_SCANCODE_TAB, SDLK_TAB, KMOD_SHIFT, KeyCode, 9, 15},
    {"Up", SDL_SCANCODE_UP, SDLK_UP, KMOD_NONE, KeyCode, 0, 72},
    {"Down", SDL_SCANCODE_DOWN, SDLK_DOWN, KMOD_NUM, KeyCode, 0, 80},
    {"Left", SDL_SCANCODE_LEFT, SDLK_LEFT, KMOD_NONE, KeyCode, 0, 75},
    {"Right", SDL_SCANCODE_RIGHT, SDLK_RIGHT, KMOD_SHIFT, KeyCode, 0, 77},
    {"Home", SDL_SCANCODE_HOME, SDLK_HOME, KMOD_NONE, KeyCode, 0, 71},
    {"End", SDL_SCANCODE_END, SDLK_END, KMOD_NONE, KeyCode, 0, 79},
    {"PgUp", SDL_SCANCODE_PAGEUP, SDLK_PAGEUP, KMOD_NONE, KeyCode, 0, 73},
    {"PgDn", SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN, KMOD_NONE, KeyCode, 0, 81},
    {"Ins", SDL_SCANCODE_INSERT, SDLK_INSERT, KMOD_NONE, KeyCode, 0, 82},
    {"Del", SDL_SCANCODE_DELETE, SDLK_DELETE, KMOD_NONE, KeyCode, 0, 83},
    {"F1", SDL_SCANCODE_F1, SDLK_F1, KMOD_NONE, KeyCode, 0, 59},
    {"F10", SDL_SCANCODE_F10, SDLK_F10, KMOD_NONE, KeyCode, 0, 68},
    // The keypad: cursor keys with Num Lock off, digits (as text) with it on;
    // Shift turns Num Lock round.
    {"keypad 8, Num Lock off", SDL_SCANCODE_KP_8, SDLK_KP_8, KMOD_NONE, KeyCode, 0, 72},
    {"keypad 2, Num Lock off", SDL_SCANCODE_KP_2, SDLK_KP_2, KMOD_NONE, KeyCode, 0, 80},
    {"keypad 4, Num Lock off", SDL_SCANCODE_KP_4, SDLK_KP_4, KMOD_NONE, KeyCode, 0, 75},
    {"keypad 6, Num Lock off", SDL_SCANCODE_KP_6, SDLK_KP_6, KMOD_NONE, KeyCode, 0, 77},
    {"keypad 7, Num Lock off", SDL_SCANCODE_KP_7, SDLK_KP_7, KMOD_NONE, KeyCode, 0, 71},
    {"keypad 3, Num Lock off", SDL_SCANCODE_KP_3, SDLK_KP_3, KMOD_NONE, KeyCode, 0, 81},
    {"keypad 0, Num Lock off", SDL_SCANCODE_KP_0, SDLK_KP_0, KMOD_NONE, KeyCode, 0, 82},
    {"keypad period, Num Lock off", SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD, KMOD_NONE, KeyCode, 0, 83},
    {"keypad 5, Num Lock off", SDL_SCANCODE_KP_5, SDLK_KP_5, KMOD_NONE, KeyNone, 0, 0},
    {"keypad 8, Num Lock on", SDL_SCANCODE_KP_8, SDLK_KP_8, KMOD_NUM, KeyText, 0, 0},
    {"keypad 5, Num Lock on", SDL_SCANCODE_KP_5, SDLK_KP_5, KMOD_NUM, KeyText, 0, 0},
    {"keypad 4, Num Lock off, Shift", SDL_SCANCODE_KP_4, SDLK_KP_4, KMOD_LSHIFT, KeyText, 0, 0},
    {"keypad 4, Num Lock on, Shift", SDL_SCANCODE_KP_4, SDLK_KP_4, KMOD_NUM | KMOD_LSHIFT, KeyCode, 0, 75},
    // Printable keys give nothing themselves: their text input does, once.
    {"letter", SDL_SCANCODE_A, SDLK_a, KMOD_NONE, KeyText, 0, 0},
    {"capital letter", SDL_SCANCODE_A, SDLK_a, KMOD_LSHIFT, KeyText, 0, 0},
    {"top-row digit", SDL_SCANCODE_2, SDLK_2, KMOD_NONE, KeyText, 0, 0},
    {"space", SDL_SCANCODE_SPACE, SDLK_SPACE, KMOD_NONE, KeyText, 0, 0},
    {"shift alone", SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, KMOD_LSHIFT, KeyNone, 0, 0},
    {"Ctrl and a letter", SDL_SCANCODE_X, SDLK_x, KMOD_LCTRL, KeyNone, 0, 0},
    // The window's own keys.
    {"Alt+Enter", SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT, KeyFullScreen, 0, 0},
    {"F12", SDL_SCANCODE_F12, SDLK_F12, KMOD_NONE, KeyScreenshot, 0, 0},
    {"Ctrl+C", SDL_SCANCODE_C, SDLK_c, KMOD_LCTRL, KeyInterrupt, 0, 0},
    // On a Dvorak layout C sits where QWERTY has I: Ctrl+C follows the
    // letter printed on the key, not its place.
    {"Ctrl+C by its letter", SDL_SCANCODE_I, SDLK_c, KMOD_RCTRL, KeyInterrupt, 0, 0},
    {"Ctrl on the QWERTY C place of another letter", SDL_SCANCODE_C, SDLK_j, KMOD_LCTRL, KeyNone, 0, 0},
    {"Ctrl+Break", SDL_SCANCODE_PAUSE, SDLK_PAUSE, KMOD_LCTRL, KeyInterrupt, 0, 0},
};
// clang-format on

TEST(SdlKeymap, KeyDownGivesTheBiosCode) {
  for (const KeyCase& c : KeyCases) {
    BiosKey key{99, 99};
    KeyAction action = TranslateKeyDown(c.Scancode, c.Keycode, c.Mod, key);
    EXPECT_EQ(action, c.Action) << c.What;
    if (action == KeyCode) {
      EXPECT_EQ(key.Ascii, c.Ascii) << c.What;
      EXPECT_EQ(key.Scan, c.Scan) << c.What;
    }
  }
}

TEST(SdlKeymap, TextGivesPrintableAsciiOnly) {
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

}  // namespace
