// The page of keys shown from the menu.
#include <vector>

#include "data/fonts.h"
#include "data/texts.h"
#include "frontend/controls.h"
#include "game/game_loop.h"
#include "support.h"

namespace {

// Both tests queue a key before they call ShowControls, since the page leaves on a key, and then
// look at what it left behind: the picture in Framebuffer, or the key queue and LastKey.
class ControlsTest : public GameTest {};

TEST_F(ControlsTest, TwelveLinesInTheirColoursOnBlack) {
  std::fill(Framebuffer, Framebuffer + ScreenBytes, 123);  // a menu was here
  HeadlessQueueKey(1000, 'x', 0);
  ShowControls();

  // Line k at (30, 17k), drawn straight from the letter font.
  std::vector<uint8_t> expected(ScreenBytes, 0);
  for (int k = 0; k <= 11; ++k) {
    const std::string_view line = HelpLines[k];
    for (size_t i = 1; i <= line.size(); ++i) {
      int code = uint8_t(line[i - 1]);
      // Keeps the font index within 0..28, as the glyphs are looked up by code - 65.
      ASSERT_TRUE(code >= 65 && code <= 93) << "line " << k;
      for (int r = 1; r <= 10; ++r)
        for (int c = 1; c <= 8; ++c)
          if (LetterFont[code - 65][r - 1][c - 1])
            expected[size_t((17 * k + r) * 320 + 30 + 8 * int(i) + c)] = HelpColours[k];
    }
  }
  EXPECT_TRUE(std::equal(expected.begin(), expected.end(), Framebuffer));
}

TEST_F(ControlsTest, AnyKeyLeavesAndNothingIsLeftOver) {
  const struct {
    uint8_t ascii, scan, last;
  } keys[] = {
      {'x', 0, 'x'}, {13, 28, 13}, {' ', 57, ' '}, {0, 72, 72}, {0, 80, 80}, {0, 59, 59},
  };
  for (const auto& k : keys) {
    HeadlessReset();
    SetVideoMode(GraphicsMode);
    HeadlessQueueKey(1000, k.ascii, k.scan);
    ShowControls();
    // An extended key arrives as a 0 and then its scan code, so for {0, 72} a single read would
    // leave 72 waiting.
    EXPECT_FALSE(KeyWaiting()) << int(k.last);
    EXPECT_EQ(LastKey, k.last);
  }
}

}  // namespace
