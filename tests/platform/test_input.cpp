// The press path every port hands its keys to: what goes into the BIOS
// buffer and the typematic, and what is handed back to the port.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input.h"
#include "platform/key_bindings.h"
#include "platform/machine.h"
#include "platform/typematic.h"

namespace {

class InputTest : public ::testing::Test {
 protected:
  void SetUp() override { Reset(); }
  void TearDown() override { Reset(); }

  static void Reset() {
    InputSetBindings(Bindings{});
    InputSetTyping(false);
    InputLetGo();
    ClearBiosKeys();
  }

  // The buffer's bytes, in the order the game takes them.
  static std::vector<int> Taken() {
    std::vector<int> bytes;
    while (BiosKeyWaiting()) bytes.push_back(TakeBiosKey());
    return bytes;
  }

  static KeyDown Key(const char* name, uint32_t character = 0) {
    KeyDown down;
    down.Place = KeyPlaceByName(name);
    down.Character = character;
    return down;
  }
};

TEST_F(InputTest, EachPressGivesThePortWhatIsItsOwnAndTheGameItsCode) {
  Bindings bound;
  std::string why;
  ASSERT_TRUE(BindKeyList(bound, Action::Left, "J", 1, why)) << why;
  ASSERT_TRUE(BindKeyList(bound, Action::Screenshot, "F11", 2, why)) << why;
  InputSetBindings(bound);
  KeyDown ctrlC = Key("C", 'c');
  ctrlC.Ctrl = true;
  const struct {
    const char* What;
    KeyDown Down;
    KeyPressed Want;
    std::vector<int> Bytes;
  } cases[] = {
      {"a grey key", Key("Left"), KeyPressed::Taken, {0, 75}},
      {"a letter: its text comes", Key("K", 'k'), KeyPressed::Text, {}},
      {"a bound letter: the action's code, its text not the game's", Key("J", 'j'), KeyPressed::BoundText, {0, 75}},
      {"a key bound to the window's picture", Key("F11"), KeyPressed::Screenshot, {}},
      {"Alt+Enter",
       [] {
         KeyDown d = Key("Return");
         d.Alt = true;
         return d;
       }(),
       KeyPressed::FullScreen,
       {}},
      {"Ctrl+C", ctrlC, KeyPressed::Interrupt, {}},
      {"a modifier", Key("Left Shift"), KeyPressed::Nothing, {}},
      {"keypad 5, Num Lock off", Key("Keypad 5"), KeyPressed::Nothing, {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(InputKeyPress(c.Down, 0), c.Want) << c.What;
    EXPECT_EQ(Taken(), c.Bytes) << c.What;
  }
}

// The text a port hands on after a Text press is the code the key repeats;
// a modifier pressed meanwhile does not stop the repeat, another key does.
TEST_F(InputTest, TheTextOfAKeyRepeatsUntilAnotherKeyGoesDown) {
  ASSERT_EQ(InputKeyPress(Key("K", 'k'), 0), KeyPressed::Text);
  InputText('K');
  InputText(0xe9);  // beyond ASCII: dropped
  EXPECT_EQ(Taken(), (std::vector<int>{'K'}));
  EXPECT_EQ(InputKeyPress(Key("Right Shift"), 100000), KeyPressed::Nothing);
  uint8_t ascii = 0, scan = 0;
  EXPECT_EQ(TypematicRepeatsDue(TypematicDelayMicros, ascii, scan), 1);
  EXPECT_EQ(ascii, 'K');
  EXPECT_EQ(InputKeyPress(Key("Up"), TypematicDelayMicros), KeyPressed::Taken);
  EXPECT_EQ(TypematicRepeatsDue(TypematicDelayMicros * 2, ascii, scan), 1);
  EXPECT_EQ(scan, 72);
}

// While a name is typed no binding holds: a bound letter types.
TEST_F(InputTest, WhileANameIsTypedABoundLetterTypes) {
  Bindings bound;
  std::string why;
  ASSERT_TRUE(BindKeyList(bound, Action::Drop, "J", 1, why)) << why;
  InputSetBindings(bound);
  InputSetTyping(true);
  EXPECT_EQ(InputKeyPress(Key("J", 'j'), 0), KeyPressed::Text);
  EXPECT_EQ(Taken(), std::vector<int>{});
}

}  // namespace
