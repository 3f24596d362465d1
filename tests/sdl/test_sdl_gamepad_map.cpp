// The controller's buttons and left stick as BIOS keys.
#include <gtest/gtest.h>

#include <set>

#include "platform/sdl/sdl_gamepad_map.h"

namespace {

// Two tests read this table. The second works out what to expect while typing from the same row,
// so a new row with KeyCode must have Ascii 13 if its button is to count as Enter.
struct ButtonCase {
  const char* What;
  SDL_GameControllerButton Button;
  KeyAction Action;
  uint8_t Ascii, Scan;
};

// clang-format off
const ButtonCase ButtonCases[] = {
    {"d-pad up", SDL_CONTROLLER_BUTTON_DPAD_UP, KeyCode, 0, 72},
    {"d-pad down", SDL_CONTROLLER_BUTTON_DPAD_DOWN, KeyCode, 0, 80},
    {"d-pad left", SDL_CONTROLLER_BUTTON_DPAD_LEFT, KeyCode, 0, 75},
    {"d-pad right", SDL_CONTROLLER_BUTTON_DPAD_RIGHT, KeyCode, 0, 77},
    {"A", SDL_CONTROLLER_BUTTON_A, KeyCode, 13, 28},
    {"Start", SDL_CONTROLLER_BUTTON_START, KeyCode, 13, 28},
    {"B", SDL_CONTROLLER_BUTTON_B, KeyCode, ' ', 0},
    {"X", SDL_CONTROLLER_BUTTON_X, KeyCode, '5', 0},
    {"Y", SDL_CONTROLLER_BUTTON_Y, KeyCode, 's', 0},
    {"Back", SDL_CONTROLLER_BUTTON_BACK, KeyCode, 27, 1},
    {"left shoulder", SDL_CONTROLLER_BUTTON_LEFTSHOULDER, KeyFullScreen, 0, 0},
    {"right shoulder", SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, KeyFullScreen, 0, 0},
    {"Guide", SDL_CONTROLLER_BUTTON_GUIDE, KeyNone, 0, 0},
    {"left stick pressed", SDL_CONTROLLER_BUTTON_LEFTSTICK, KeyNone, 0, 0},
    {"paddle", SDL_CONTROLLER_BUTTON_PADDLE1, KeyNone, 0, 0},
    {"no button", SDL_CONTROLLER_BUTTON_INVALID, KeyNone, 0, 0},
};
// clang-format on

TEST(SdlGamepadMap, EachButtonGivesItsKey) {
  for (const ButtonCase& c : ButtonCases) {
    BiosKey key{99, 99};
    EXPECT_EQ(TranslatePadButton(c.Button, key), c.Action) << c.What;
    // Checked for every row, whatever the action: for KeyNone and KeyFullScreen the 99s must have
    // been overwritten with zeros.
    EXPECT_EQ(key.Ascii, c.Ascii) << c.What;
    EXPECT_EQ(key.Scan, c.Scan) << c.What;
  }
}

// Held is the direction before the reading and Next the one after. The same reading can give
// different results: from the centre a push counts from 16000, but a direction already held lasts
// down to 8000 and is let go at 7999.
struct StickCase {
  const char* What;
  StickDirection Held;
  // Y grows downwards, so -20000 is up. The values span SDL's signed 16-bit axis, including
  // -32768, whose magnitude does not fit in 16 bits.
  int X, Y;
  StickDirection Next;
};

// clang-format off
const StickCase StickCases[] = {
    {"at rest", StickCentre, 0, 0, StickCentre},
    {"a little off centre", StickCentre, 15999, -15999, StickCentre},
    {"pushed right", StickCentre, 16000, 0, StickRight},
    {"pushed left all the way", StickCentre, -32768, 0, StickLeft},
    {"pushed up", StickCentre, 0, -20000, StickUp},
    {"pushed down", StickCentre, 3000, 32767, StickDown},
    {"a diagonal: the axis pushed further", StickCentre, 20000, -25000, StickUp},
    {"an exact diagonal: sideways", StickCentre, -20000, 20000, StickLeft},
    {"held, eased back but not released", StickRight, 8000, 0, StickRight},
    {"held, released", StickRight, 7999, 0, StickCentre},
    {"held, swung the other way", StickRight, -20000, 0, StickLeft},
    {"held, the other axis takes over", StickRight, 12000, 20000, StickDown},
    {"held, the other axis pushed less", StickRight, 25000, 20000, StickRight},
    {"held down, the other axis past the press zone but less", StickDown, 17000, 18000, StickDown},
};
// clang-format on

// While a name is typed only Enter's buttons give their key; the shoulders
// still turn full screen on and off.
TEST(SdlGamepadMap, WhileANameIsTypedOnlyEntersButtonsGiveAKey) {
  for (const ButtonCase& c : ButtonCases) {
    BiosKey key{99, 99};
    const KeyAction action = TranslatePadButtonWhileTyping(c.Button, key);
    // True for A and Start, the rows whose code is 13.
    const bool enter = c.Action == KeyCode && c.Ascii == 13;
    // The condition covers both tests before the question mark. B has KeyCode with a space, so
    // KeyNone is expected; the left shoulder is no KeyCode, so its KeyFullScreen stays; Guide
    // stays KeyNone.
    EXPECT_EQ(action, c.Action == KeyCode && !enter ? KeyNone : c.Action) << c.What;
    if (enter) {
      EXPECT_EQ(key.Ascii, 13) << c.What;
    }
  }
}

TEST(SdlGamepadMap, TheLeftStickIsTheCursorKeysWithADeadZone) {
  // Each row passes its own Held, so the rows do not depend on their order. With right held, 12000
  // across and 20000 down gives down, while 25000 across and 20000 down stays right.
  for (const StickCase& c : StickCases) EXPECT_EQ(NextStickDirection(c.Held, c.X, c.Y), c.Next) << c.What;
}

TEST(SdlGamepadMap, TheStickGivesTheSameKeysAsTheDpad) {
  const struct {
    StickDirection Direction;
    SDL_GameControllerButton Button;
  } pairs[] = {{StickUp, SDL_CONTROLLER_BUTTON_DPAD_UP},
               {StickDown, SDL_CONTROLLER_BUTTON_DPAD_DOWN},
               {StickLeft, SDL_CONTROLLER_BUTTON_DPAD_LEFT},
               {StickRight, SDL_CONTROLLER_BUTTON_DPAD_RIGHT}};
  for (const auto& p : pairs) {
    BiosKey stick, pad;
    // Fatal, as there are no codes to compare unless both calls gave one.
    ASSERT_EQ(TranslateStick(p.Direction, stick), KeyCode);
    ASSERT_EQ(TranslatePadButton(p.Button, pad), KeyCode);
    EXPECT_EQ(stick.Ascii, pad.Ascii);
    EXPECT_EQ(stick.Scan, pad.Scan);
  }
  BiosKey none;
  // The centre is a state without a key, which is why it is missing from the pairs above.
  EXPECT_EQ(TranslateStick(StickCentre, none), KeyNone);
}

TEST(SdlGamepadMap, ButtonsAndDirectionsRepeatApartFromTheKeyboard) {
  // A set drops duplicates, so its size equals the number of ids put in only if no two buttons or
  // directions share one.
  std::set<int> ids;
  for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b) ids.insert(PadButtonTypematicId(SDL_GameControllerButton(b)));
  for (StickDirection d : {StickUp, StickDown, StickLeft, StickRight}) ids.insert(StickTypematicId(d));
  EXPECT_EQ(ids.size(), size_t(SDL_CONTROLLER_BUTTON_MAX) + 4);
  // The set is sorted, so checking its first element checks the lowest id and with it all the
  // others.
  EXPECT_GE(*ids.begin(), InputOtherDeviceIds);
  // Scancodes lie below SDL_NUM_SCANCODES, so ids starting here cannot equal one; a held button
  // and a held key stay distinct.
  EXPECT_GE(InputOtherDeviceIds, int(SDL_NUM_SCANCODES));
}

}  // namespace
