#include "frontend/title.h"

#include "data/title_logo.h"
#include "display/palette.h"
#include "display/screen.h"
#include "display/text.h"
#include "platform/platform.h"

namespace {

enum RunKind : uint8_t { Background, Single, Wide };

// One step of the sweep: a band of six lit entries centred on i and i + 1,
// with a black entry at each end so the band leaves nothing behind.
void WriteSweepBand(int16_t i) {
  SetPaletteColor(uint8_t(i - 3), 0, 0, 0);
  SetPaletteColor(uint8_t(i - 2), 10, 20, 30);
  SetPaletteColor(uint8_t(i - 1), 20, 30, 40);
  SetPaletteColor(uint8_t(i), 40, 50, 60);
  SetPaletteColor(uint8_t(i + 1), 40, 50, 60);
  SetPaletteColor(uint8_t(i + 2), 20, 30, 40);
  SetPaletteColor(uint8_t(i + 3), 10, 20, 30);
  SetPaletteColor(uint8_t(i + 4), 0, 0, 0);
}

}  // namespace

void DrawTitleRow(const uint8_t cells[289], int16_t y) {
  // Every row starts as if a one-cell run had just been left from the
  // inside, so a row opening on background is outside at once.
  bool inside = true;
  RunKind previous = Single;
  for (int c = 1; c <= 288; ++c) {
    const int x = c + 10;
    if (cells[c] == 1) {
      Framebuffer[y * ScreenWidth + x] = 1;
      previous = previous == Background ? Single : Wide;
    } else {
      // A wide run is a horizontal stroke the scan runs along: no flip.
      if (previous == Single) inside = !inside;
      Framebuffer[y * ScreenWidth + x] = inside ? uint8_t(y) : 0;
      previous = Background;
    }
  }
}

// The fill colours stay dark until the sweep lights them.
static void DarkenTitleFill() {
  for (int entry = 50; entry <= 79; ++entry) SetPaletteColor(uint8_t(entry), 0, 0, 0);
}

void ShowTitle() {
  DarkenTitleFill();
  for (int16_t y = 50; y <= 79; ++y) DrawTitleRow(TitleLogo[y - 50], y);
  // The corner gaps that the fill needed, closed afterwards.
  for (int dot = 1; dot <= TitleDotCount; ++dot) PutPixel(TitleDotX[dot], TitleDotY[dot], 1);
  TextCursor = {150, 110, 1};
  DrawText("BY[]VELQUARDON");
  SayScreen("Title. A key opens the menu.");
}

void PulseTitle() {
  // The first sweep down and up always runs whole, so the title is seen
  // even when a key was already waiting.
  bool passed = false;
  for (;;) {
    for (int16_t i = 53; i <= 76; ++i) {
      WriteSweepBand(i);
      if (KeyWaiting() && passed) return;
      WaitMilliseconds(22);
    }
    for (int16_t i = 76; i >= 53; --i) {
      WriteSweepBand(i);
      if (KeyWaiting() && passed) return;
      WaitMilliseconds(15);
    }
    passed = true;
  }
}

void TitleColoursAtOnce() {
  CaptureTitleColours();
  DarkenTitleFill();
  for (int16_t i = 53; i <= 76; ++i) WriteSweepBand(i);
  for (int16_t i = 76; i >= 53; --i) WriteSweepBand(i);
  PutBackTitleColours();
}
