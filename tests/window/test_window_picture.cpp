// The picture in a real window. A present redraws only the rows whose
// pixels or colours changed, so whatever way the window got to its picture,
// it must show the same pixels as the picture drawn whole. Run by
// window_picture_test.sh under a private X server, once on each path
// (BLOCKWELL_PICTURE=renderer, the graphics card's way, here OpenGL on a
// software rasteriser; and =software, the game's own stretch). What the
// platform drew is read back through SDL; what the X server shows is read
// from the server by ImageMagick's import.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "platform/machine.h"
#include "platform/pacing.h"
#include "platform/platform.h"
#include "platform/sdl/sdl_clock.h"
#include "platform/sdl/sdl_geometry.h"
#include "platform/backend.h"
#include "platform/presents.h"
#include "platform/sdl/sdl_picture.h"
#include "platform/sdl/sdl_process.h"
#include "platform/sdl/sdl_scaler.h"

namespace {

struct WindowPixels {
  std::vector<uint32_t> Pixels;
  int W = 0, H = 0;
  bool operator==(const WindowPixels& o) const { return W == o.W && H == o.H && Pixels == o.Pixels; }
};

// The output of a shell command, or "" when it failed.
std::string Run(const std::string& command) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return out;
  char buffer[65536];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  return pclose(pipe) == 0 ? out : std::string();
}

// The window's pixels as the X server holds them (RGB, no alpha).
WindowPixels OnScreen(int w, int h) {
  static std::string id;
  if (id.empty()) id = Run("xdotool search --name '^blockwell$' 2>/dev/null | head -n 1");
  while (!id.empty() && (id.back() == '\n' || id.back() == ' ')) id.pop_back();
  WindowPixels screen;
  const std::string rgb = Run("import -silent -window " + id + " -depth 8 rgb:- 2>/dev/null");
  if (id.empty() || rgb.size() != size_t(w) * size_t(h) * 3) return screen;
  screen.W = w;
  screen.H = h;
  screen.Pixels.resize(size_t(w) * size_t(h));
  for (size_t i = 0; i < screen.Pixels.size(); ++i)
    screen.Pixels[i] = uint32_t(uint8_t(rgb[3 * i])) << 16 | uint32_t(uint8_t(rgb[3 * i + 1])) << 8 |
                       uint32_t(uint8_t(rgb[3 * i + 2]));
  return screen;
}

WindowPixels WithoutAlpha(WindowPixels window) {
  for (uint32_t& p : window.Pixels) p &= 0xffffffu;
  return window;
}

class WindowPicture : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    StartPlatform();
    SetVideoMode(GraphicsMode);
  }
  static void TearDownTestSuite() { ClosePicture(); }

  void SetUp() override {
    ASSERT_TRUE(PictureOpen()) << "no window: is DISPLAY set?";
    const char* asked = SDL_getenv("BLOCKWELL_PICTURE");
    if (asked && *asked) {
      ASSERT_EQ(std::string(PicturePath()), asked);
    }
    LoadDefaultPalette();
    std::memset(Framebuffer, 0, sizeof Framebuffer);
    PresentPicture(ClockMicros());
  }

  static WindowPixels Window() {
    WindowPixels window;
    EXPECT_TRUE(ReadWindowPixels(window.Pixels, window.W, window.H));
    return window;
  }

  // Checks that the X server shows what the platform drew, and returns it.
  // The server may take a moment to draw the last present.
  static WindowPixels SeenWindow() {
    const WindowPixels drawn = WithoutAlpha(Window());
    WindowPixels screen;
    for (int attempt = 0; attempt < 20; ++attempt) {
      screen = OnScreen(drawn.W, drawn.H);
      if (screen == drawn) break;
      SDL_Delay(50);
    }
    EXPECT_EQ(screen.W, drawn.W) << "the window could not be read from the X server";
    EXPECT_TRUE(screen == drawn) << "the X server does not show what was drawn";
    return drawn;
  }

  // The same picture drawn whole (as after the window was uncovered), as
  // the X server shows it.
  static WindowPixels SeenWhole() {
    RedrawWholePicture();
    PresentPicture(ClockMicros());
    return SeenWindow();
  }

  static void Fill(int x0, int y0, int w, int h, uint8_t colour) {
    for (int y = y0; y < y0 + h && y < ScreenHeight; ++y)
      for (int x = x0; x < x0 + w && x < ScreenWidth; ++x) Framebuffer[y * ScreenWidth + x] = colour;
  }

  // A picture whose neighbouring pixels all differ, in colours of their own.
  static void DrawPattern() {
    for (int i = 0; i < 256; ++i) SetPaletteColor(uint8_t(i), uint8_t(i & 63), uint8_t((i * 5) & 63), uint8_t(i >> 2));
    for (int y = 0; y < ScreenHeight; ++y)
      for (int x = 0; x < ScreenWidth; ++x) Framebuffer[y * ScreenWidth + x] = uint8_t(x * 7 + y * 13);
  }

  // The window colour (0xRRGGBB) of the picture's pixel (x, y).
  static uint32_t ColourAt(int x, int y) {
    const uint8_t i = Framebuffer[y * ScreenWidth + x];
    return uint32_t((Palette[i][0] * 255 + 31) / 63) << 16 | uint32_t((Palette[i][1] * 255 + 31) / 63) << 8 |
           uint32_t((Palette[i][2] * 255 + 31) / 63);
  }

  // The window's pixel under the middle of source pixel (x, y), with the
  // picture filling the 960 x 720 window: 3 by 3.6 window pixels a pixel.
  static uint32_t At(const WindowPixels& window, int x, int y) {
    EXPECT_EQ(window.W, 960);
    EXPECT_EQ(window.H, 720);
    return window.Pixels[size_t((y * 36 + 18) / 10) * 960 + size_t(x * 3 + 1)] & 0xffffffu;
  }
};

// Sizes the game's window and waits until its pixels have that size.
bool SizeWindow(int w, int h) {
  SDL_Window* window = PictureWindow();
  if (!window) return false;
  // In the screen's corner, so that a window larger than the one it opens
  // as still fits on the test's screen, where the X server can show it whole.
  SDL_SetWindowPosition(window, 0, 0);
  SDL_SetWindowSize(window, w, h);
  for (int n = 0; n < 200; ++n) {
    WaitMilliseconds(10);
    WindowPixels now;
    if (!ReadWindowPixels(now.Pixels, now.W, now.H)) return false;
    if (now.W == w && now.H == h) return true;
  }
  return false;
}

// Rows redrawn piece by piece must add up to the whole picture: small
// rectangles of pixels and palette turns in a random order, each presented;
// at the usual size, and at one where the columns are mixed too.
TEST_F(WindowPicture, ManySmallChangesShowTheSameAsTheWholePicture) {
  uint32_t seed = 12345;
  auto next = [&seed](int n) {
    seed = seed * 1103515245u + 12345u;
    return int((seed >> 8) % uint32_t(n));
  };
  for (const auto& [w, h] : {std::pair{960, 720}, std::pair{1000, 750}}) {
    ASSERT_TRUE(SizeWindow(w, h)) << w << " x " << h;
    for (int n = 0; n < 300; ++n) {
      if (next(3) == 0) {
        for (int k = next(8); k >= 0; --k)
          SetPaletteColor(uint8_t(next(256)), uint8_t(next(64)), uint8_t(next(64)), uint8_t(next(64)));
      } else {
        Fill(next(ScreenWidth), next(ScreenHeight), 1 + next(30), 1 + next(30), uint8_t(next(256)));
      }
      PresentPicture(ClockMicros());
    }
    const WindowPixels piecewise = SeenWindow();
    EXPECT_TRUE(piecewise == SeenWhole()) << w << " x " << h;
  }
  ASSERT_TRUE(SizeWindow(960, 720));
}

// Each pixel shows its palette colour, and a palette turn reaches the
// pixels that took the colour only in the present before, and nothing else.
TEST_F(WindowPicture, APaletteTurnReachesPixelsThatJustTookTheColour) {
  SetPaletteColor(7, 0, 0, 0);
  SetPaletteColor(9, 0, 0, 63);
  Fill(0, 0, ScreenWidth, ScreenHeight, 9);
  PresentPicture(ClockMicros());
  Fill(60, 50, 20, 10, 7);  // rows 50..59, black as yet
  PresentPicture(ClockMicros());
  EXPECT_EQ(At(Window(), 70, 55), 0x000000u);

  SetPaletteColor(7, 63, 0, 0);
  PresentPicture(ClockMicros());
  const WindowPixels turned = SeenWindow();
  EXPECT_EQ(At(turned, 70, 55), 0xff0000u);
  EXPECT_EQ(At(turned, 20, 55), 0x0000ffu);
  EXPECT_EQ(At(turned, 70, 150), 0x0000ffu);
  EXPECT_TRUE(turned == SeenWhole());

  // And back, with the pixels untouched since.
  SetPaletteColor(7, 0, 63, 0);
  PresentPicture(ClockMicros());
  EXPECT_EQ(At(Window(), 70, 55), 0x00ff00u);
}

// A present is due a frame after the last one that showed something. A
// look that found nothing new does not start a frame: the change made just
// after it (a timer tick's colour turn) is shown at the next look, not a
// frame later.
TEST_F(WindowPicture, OnlyAPresentThatShowedSomethingStartsTheNextFrame) {
  const int64_t t0 = ClockMicros();
  Fill(10, 10, 5, 5, 4);
  PresentPicture(t0);
  EXPECT_EQ(NextPresentAt(), t0 + FrameMicros);

  // A frame on, nothing changed: the look shows nothing and starts nothing.
  const int64_t looked = t0 + FrameMicros;
  PresentIfDue(looked);
  EXPECT_EQ(NextPresentAt(), t0 + FrameMicros);
  EXPECT_FALSE(PresentWaiting());

  // A change just after it is due at once, and shown.
  SetPaletteColor(4, 63, 0, 0);
  EXPECT_TRUE(PresentWaiting());
  PresentIfDue(looked + 100);
  EXPECT_EQ(NextPresentAt(), looked + 100 + FrameMicros);
  EXPECT_FALSE(PresentWaiting());
  EXPECT_EQ(At(Window(), 12, 12), 0xff0000u);

  // Within that frame a change waits for it.
  Fill(10, 10, 5, 5, 0);
  PresentIfDue(looked + 200);
  EXPECT_TRUE(PresentWaiting());
  EXPECT_EQ(At(Window(), 12, 12), 0xff0000u);
}

// A game's idle passes go by in one wait on the pace. Its last millisecond,
// which SDL's waits cannot time, goes by at once; the wait is never shorter
// than that, and the pace then stands at the passes' end, so the next ones
// start from there and the timer ticks keep their length.
TEST_F(WindowPicture, IdlePassesEndOnTheirPaceWithinAMillisecond) {
  PaceReset();
  for (int most : {999, 100, 60, 18, 1}) {
    const int64_t end = PaceIdleFrom(ClockMicros()) + int64_t(most) * GamePassMicroseconds;
    EXPECT_EQ(PaceIdlePasses(most), most) << most;
    EXPECT_GE(ClockMicros(), end - 1000) << most;
    EXPECT_EQ(PaceIdleFrom(ClockMicros()), end) << most;
  }
}

// Every picture pixel lands where it belongs: a pattern whose neighbours
// all differ, checked under the middle of each pixel.
TEST_F(WindowPicture, EveryPixelShowsItsColourInItsPlace) {
  DrawPattern();
  PresentPicture(ClockMicros());
  const WindowPixels window = Window();
  int wrong = 0;
  for (int y = 0; y < ScreenHeight; ++y)
    for (int x = 0; x < ScreenWidth; ++x) wrong += At(window, x, y) != ColourAt(x, y);
  EXPECT_EQ(wrong, 0);
}

// Presents one after the other, each changing every pixel: the window
// ends on the last picture, whole, nothing of an earlier one left.
TEST_F(WindowPicture, PresentsInQuickSuccessionEndOnTheLastPicture) {
  for (int n = 0; n < 50; ++n) {
    for (int i = 0; i < ScreenBytes; ++i) Framebuffer[i] = uint8_t(i + n * 7 + i / ScreenWidth);
    PresentPicture(ClockMicros());
  }
  const WindowPixels last = SeenWindow();
  EXPECT_TRUE(last == SeenWhole());
}

// The game's own stretch, pixel for pixel: each window pixel is the mix of
// the source pixels under it (a nearest pre-scale, then a linear blend where
// a window pixel straddles two), worked out here pixel by pixel from the
// taps. At the usual size each pixel is copied whole across and the rows
// are mixed before the copies; at an odd size the columns are mixed too.
TEST_F(WindowPicture, TheOwnStretchMixesEachPixelFromTheSourcePixelsUnderIt) {
  if (std::string(PicturePath()) != "software") GTEST_SKIP() << "the renderer's filter is the graphics card's own";
  DrawPattern();
  for (const auto& [w, h] : {std::pair{960, 720}, std::pair{1000, 750}}) {
    ASSERT_TRUE(SizeWindow(w, h)) << w << " x " << h;
    PresentPicture(ClockMicros());
    const WindowPixels window = Window();
    const PictureRect dest = PictureDestination(w, h);
    std::vector<ScaleTap> columns(size_t(dest.W)), rows(size_t(dest.H));
    BuildScaleTaps(columns.data(), dest.W, ScreenWidth, PreScaleFactor(dest.W, ScreenWidth, 0));
    BuildScaleTaps(rows.data(), dest.H, ScreenHeight, PreScaleFactor(dest.H, ScreenHeight, 0));
    int wrong = 0;
    for (int y = 0; y < dest.H; ++y)
      for (int x = 0; x < dest.W; ++x) {
        const ScaleTap c = columns[size_t(x)], r = rows[size_t(y)];
        const uint32_t above = BlendPixel(ColourAt(c.A, r.A), ColourAt(c.B, r.A), uint32_t(c.Weight));
        const uint32_t below = BlendPixel(ColourAt(c.A, r.B), ColourAt(c.B, r.B), uint32_t(c.Weight));
        const uint32_t want = BlendPixel(above, below, uint32_t(r.Weight)) & 0xffffffu;
        wrong += (window.Pixels[size_t(dest.Y + y) * size_t(w) + size_t(dest.X + x)] & 0xffffffu) != want;
      }
    EXPECT_EQ(wrong, 0) << w << " x " << h;
  }
  ASSERT_TRUE(SizeWindow(960, 720));
}

// picture = pixels: square pixels, each k x k window pixels for the largest
// whole k that fits, black all round. Every window pixel is checked, on
// either path, at sizes where k is 3, 2 and 1 and the bars lie on every
// side, and the X server shows what was drawn.
TEST_F(WindowPicture, SquarePixelsAreAllTheSameSizeAtEveryWindowSize) {
  DrawPattern();
  SetPictureKind(PictureKind::Pixels);
  const struct {
    int W, H, K;
  } sizes[] = {{960, 720, 3}, {1000, 750, 3}, {700, 500, 2}, {1000, 420, 2}, {500, 330, 1}};
  for (const auto& size : sizes) {
    ASSERT_TRUE(SizeWindow(size.W, size.H)) << size.W << " x " << size.H;
    const WindowPixels window = SeenWhole();
    const PictureRect dest = PictureDestination(size.W, size.H, PictureKind::Pixels);
    ASSERT_EQ(dest.W, ScreenWidth * size.K);
    ASSERT_EQ(dest.H, ScreenHeight * size.K);
    int wrong = 0;
    for (int y = 0; y < size.H; ++y)
      for (int x = 0; x < size.W; ++x) {
        const bool inside = x >= dest.X && x < dest.X + dest.W && y >= dest.Y && y < dest.Y + dest.H;
        const uint32_t want = inside ? ColourAt((x - dest.X) / size.K, (y - dest.Y) / size.K) : 0;
        wrong += (window.Pixels[size_t(y) * size_t(size.W) + size_t(x)] & 0xffffffu) != want;
      }
    EXPECT_EQ(wrong, 0) << size.W << " x " << size.H;
  }
  SetPictureKind(PictureKind::Smooth);
  ASSERT_TRUE(SizeWindow(960, 720));
}

// A wider window: the 4:3 picture in the middle, black bars beside it.
TEST_F(WindowPicture, AWiderWindowGetsBlackBars) {
  Fill(0, 0, ScreenWidth, ScreenHeight, 15);  // white in the default palette
  ASSERT_TRUE(SizeWindow(1280, 720)) << "the window did not take its new size";
  PresentPicture(ClockMicros());
  const WindowPixels wide = Window();
  ASSERT_EQ(wide.W, 1280);
  ASSERT_EQ(wide.H, 720);
  auto at = [&](int x, int y) { return wide.Pixels[size_t(y) * 1280 + size_t(x)] & 0xffffffu; };
  for (int y : {0, 360, 719}) {
    EXPECT_EQ(at(0, y), 0u);
    EXPECT_EQ(at(159, y), 0u);
    EXPECT_EQ(at(160, y), 0xffffffu);
    EXPECT_EQ(at(1119, y), 0xffffffu);
    EXPECT_EQ(at(1120, y), 0u);
    EXPECT_EQ(at(1279, y), 0u);
  }
  SizeWindow(960, 720);
}

}  // namespace
