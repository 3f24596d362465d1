// The controller's buttons and left stick as BIOS keys, for every port.
#include <gtest/gtest.h>

#include <set>

#include "platform/gamepad_map.h"
#include "platform/input.h"
#include "platform/key_bindings.h"

namespace {

// Buttons are numbered as SDL numbers them, and named so in the settings.
int Button(const char* name) { return PadButtonByName(name); }

// No buttons bound: each gives its own.
const Bindings OwnButtons;

// The false says that no name is being typed, so the calls made through here see the buttons as
// they act during play.
KeyAction TranslateOwnPadButton(int button, BiosKey& key) { return TranslatePadButton(OwnButtons, button, false, key); }

// One row serves two tests: what the button gives in play, and from that what it may still give
// while a name is typed. Ascii and Scan are 0 in the rows whose Action is not KeyCode.
struct ButtonCase {
  const char* What;
  const char* Button;
  KeyAction Action;
  uint8_t Ascii, Scan;
};

// clang-format off
const ButtonCase ButtonCases[] = {
    {"d-pad up", "dpup", KeyCode, 0, 72},
    {"d-pad down", "dpdown", KeyCode, 0, 80},
    {"d-pad left", "dpleft", KeyCode, 0, 75},
    {"d-pad right", "dpright", KeyCode, 0, 77},
    {"A", "a", KeyCode, 13, 28},
    {"Start", "start", KeyCode, 13, 28},
    {"B", "b", KeyCode, ' ', 0},
    {"X", "x", KeyCode, '5', 0},
    {"Y", "y", KeyCode, 's', 0},
    {"Back", "back", KeyCode, 27, 1},
    {"left shoulder", "leftshoulder", KeyFullScreen, 0, 0},
    {"right shoulder", "rightshoulder", KeyFullScreen, 0, 0},
    {"Guide", "guide", KeyNone, 0, 0},
    {"left stick pressed", "leftstick", KeyNone, 0, 0},
    {"paddle", "paddle1", KeyNone, 0, 0},
    {"no button", "no such button", KeyNone, 0, 0},
};
// clang-format on

TEST(GamepadMap, EachButtonGivesItsKey) {
  for (const ButtonCase& c : ButtonCases) {
    // No row expects 99, so the checks below also show that the key is overwritten when the button
    // gives none: the Guide button must turn 99, 99 into 0, 0.
    BiosKey key{99, 99};
    EXPECT_EQ(TranslateOwnPadButton(Button(c.Button), key), c.Action) << c.What;
    EXPECT_EQ(key.Ascii, c.Ascii) << c.What;
    EXPECT_EQ(key.Scan, c.Scan) << c.What;
  }
}

// The direction already held is an input because pressing and releasing have different limits.
// From the centre an axis must reach 16000, while a held direction lasts down to 8000 and ends at
// 7999, so a stick resting near one limit does not flicker. Positive Y is down.
struct StickCase {
  const char* What;
  StickDirection Held;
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
TEST(GamepadMap, WhileANameIsTypedOnlyEntersButtonsGiveAKey) {
  for (const ButtonCase& c : ButtonCases) {
    BiosKey key{99, 99};
    const KeyAction action = TranslatePadButton(OwnButtons, Button(c.Button), true, key);
    // Enter's buttons are picked by their code, 13, which here means A and Start. B gives a code
    // too, 32, so its expected action turns from KeyCode into KeyNone, while a shoulder keeps
    // KeyFullScreen.
    const bool enter = c.Action == KeyCode && c.Ascii == 13;
    EXPECT_EQ(action, c.Action == KeyCode && !enter ? KeyNone : c.Action) << c.What;
    if (enter) {
      EXPECT_EQ(key.Ascii, 13) << c.What;
    }
  }
}

TEST(GamepadMap, TheLeftStickIsTheCursorKeysWithADeadZone) {
  for (const StickCase& c : StickCases) EXPECT_EQ(NextStickDirection(c.Held, c.X, c.Y), c.Next) << c.What;
}

TEST(GamepadMap, TheStickGivesTheSameKeysAsTheDpad) {
  const struct {
    StickDirection Direction;
    const char* Button;
  } pairs[] = {{StickUp, "dpup"}, {StickDown, "dpdown"}, {StickLeft, "dpleft"}, {StickRight, "dpright"}};
  for (const auto& p : pairs) {
    BiosKey stick, pad;
    // Both calls must give a key before the two are compared; otherwise two keys that nobody
    // filled in could pass as equal.
    ASSERT_EQ(TranslateStick(p.Direction, stick), KeyCode);
    ASSERT_EQ(TranslateOwnPadButton(Button(p.Button), pad), KeyCode);
    EXPECT_EQ(stick.Ascii, pad.Ascii);
    EXPECT_EQ(stick.Scan, pad.Scan);
  }
  BiosKey none;
  EXPECT_EQ(TranslateStick(StickCentre, none), KeyNone);
}

TEST(GamepadMap, ButtonsAndDirectionsRepeatApartFromTheKeyboardAndEachOther) {
  // A set drops duplicates, so its size reaches the full count only if no two ids are the same,
  // across buttons, directions and pads. With 2 pads of 20 buttons it would have to hold 2 * (20 +
  // 4) = 48.
  std::set<int> ids;
  for (int pad = 0; pad < PadsApart; ++pad) {
    for (int b = 0; b < PadButtons; ++b) ids.insert(PadButtonTypematicId(pad, b));
    for (StickDirection d : {StickUp, StickDown, StickLeft, StickRight}) ids.insert(StickTypematicId(pad, d));
  }
  EXPECT_EQ(ids.size(), size_t(PadsApart) * (size_t(PadButtons) + 4));
  // The set is sorted, so its first id is the smallest and this one check covers them all.
  EXPECT_GE(*ids.begin(), InputOtherDeviceIds);
  // Every key's place is below them.
  EXPECT_GE(InputOtherDeviceIds, 512);
}

}  // namespace
