// The picture in a real window. The platform redraws only what changed (rows
// and stripes whose pixels or colours changed), so whatever way the window
// got to its picture, it must show the same pixels as a picture drawn whole.
// Run by window_picture_test.sh under a private X server, once with the X
// server's stretch and once with the game's own.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/machine.h"
#include "platform/platform.h"
#include "platform/sdl/sdl_machine.h"

#include <SDL.h>

namespace {

class WindowPicture : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    StartPlatform();
    SetVideoMode(GraphicsMode);
  }
  static void TearDownTestSuite() { ClosePicture(); }

  void SetUp() override {
    ASSERT_TRUE(PictureOpen()) << "no window: is DISPLAY set?";
    LoadDefaultPalette();
    std::memset(Framebuffer, 0, sizeof Framebuffer);
    PresentPicture(MicrosNow());
  }

  static std::vector<uint32_t> Window() {
    FinishPicture();
    std::vector<uint32_t> pixels;
    int w = 0, h = 0;
    EXPECT_TRUE(ReadWindowPixels(pixels, w, h));
    EXPECT_EQ(w, 960);
    EXPECT_EQ(h, 720);
    return pixels;
  }

  // The same picture drawn whole, as after the window was uncovered.
  static std::vector<uint32_t> DrawnWhole() {
    SDL_Event exposed{};
    exposed.type = SDL_WINDOWEVENT;
    exposed.window.event = SDL_WINDOWEVENT_EXPOSED;
    HandleWindowEvent(exposed);
    PresentPicture(MicrosNow());
    return Window();
  }

  static void Fill(int x0, int y0, int w, int h, uint8_t colour) {
    for (int y = y0; y < y0 + h && y < ScreenHeight; ++y)
      for (int x = x0; x < x0 + w && x < ScreenWidth; ++x) Framebuffer[y * ScreenWidth + x] = colour;
  }

  // The window's pixel in the middle of source pixel (x, y); the picture
  // fills the 960 x 720 window, 3 by 3.6 window pixels a source pixel.
  static uint32_t At(const std::vector<uint32_t>& window, int x, int y) {
    return window[size_t(y * 36 / 10 + 1) * 960 + size_t(x * 3 + 1)] & 0xffffffu;
  }
};

// Rows redrawn piece by piece must add up to the whole picture: small
// rectangles of pixels and palette turns in a random order, each presented.
TEST_F(WindowPicture, ManySmallChangesShowTheSameAsTheWholePicture) {
  uint32_t seed = 12345;
  auto next = [&seed](int n) {
    seed = seed * 1103515245u + 12345u;
    return int((seed >> 8) % uint32_t(n));
  };
  for (int n = 0; n < 300; ++n) {
    if (next(3) == 0) {
      for (int k = next(8); k >= 0; --k)
        SetPaletteColor(uint8_t(next(256)), uint8_t(next(64)), uint8_t(next(64)), uint8_t(next(64)));
    } else {
      Fill(next(ScreenWidth), next(ScreenHeight), 1 + next(30), 1 + next(30), uint8_t(next(256)));
    }
    PresentPicture(MicrosNow());
  }
  const std::vector<uint32_t> piecewise = Window();
  EXPECT_TRUE(piecewise == DrawnWhole());
}

// A palette turn redraws the stripes that show the colour, including one
// whose pixels took the colour only in the present before (its record of
// the colours it shows is made anew), and leaves the rest as they are.
TEST_F(WindowPicture, APaletteTurnReachesPixelsThatJustTookTheColour) {
  SetPaletteColor(7, 0, 0, 0);
  SetPaletteColor(9, 0, 0, 63);
  Fill(0, 0, ScreenWidth, ScreenHeight, 9);
  PresentPicture(MicrosNow());
  Fill(60, 50, 20, 10, 7);  // stripe 3 of rows 50..59, black as yet
  PresentPicture(MicrosNow());
  EXPECT_EQ(At(Window(), 70, 55), 0x000000u);

  SetPaletteColor(7, 63, 0, 0);
  PresentPicture(MicrosNow());
  const std::vector<uint32_t> turned = Window();
  EXPECT_EQ(At(turned, 70, 55), 0xff0000u);
  EXPECT_EQ(At(turned, 20, 55), 0x0000ffu);
  EXPECT_TRUE(turned == DrawnWhole());

  // And back, with the stripe's pixels untouched since.
  SetPaletteColor(7, 0, 63, 0);
  PresentPicture(MicrosNow());
  EXPECT_EQ(At(Window(), 70, 55), 0x00ff00u);
}

// Presents come faster than the X server may draw them: each must still
// land whole, none lost or mixed with the next.
TEST_F(WindowPicture, PresentsInQuickSuccessionEndOnTheLastPicture) {
  for (int n = 0; n < 50; ++n) {
    for (int i = 0; i < ScreenBytes; ++i) Framebuffer[i] = uint8_t(i + n * 7 + i / ScreenWidth);
    PresentPicture(MicrosNow());
  }
  const std::vector<uint32_t> last = Window();
  EXPECT_TRUE(last == DrawnWhole());
}

}  // namespace
