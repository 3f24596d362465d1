#include "platform/presents.h"

#include <cstring>

#include "platform/backend.h"
#include "platform/changed_rows.h"
#include "platform/machine.h"
#include "platform/vga.h"

uint32_t ShownColours[256];

namespace {

ChangedRows Changed;
bool Redraw = true;
int64_t LastPresent = 0;
bool Soon = false;
bool Held = false;
int64_t TurnsEvery = 0;
int64_t LastTurnShown = 0;

void MakeColours() {
  for (int i = 0; i < 256; ++i)
    ShownColours[i] = BackendColour(uint8_t((ShownPalette[i][0] * 255u + 31) / 63),
                                    uint8_t((ShownPalette[i][1] * 255u + 31) / 63),
                                    uint8_t((ShownPalette[i][2] * 255u + 31) / 63));
}

}  // namespace

void StartPicture(int64_t now) {
  std::memset(Framebuffer, 0, sizeof Framebuffer);
  LoadDefaultPalette();
  Redraw = true;
  PresentPicture(now);
}

void PresentPicture(int64_t now) {
  Soon = false;
  if (!PictureOpen() || Held) return;
  // Asked every time: a stale surface is made anew for this present.
  const bool stale = BackendPictureStale();
  const bool all = Redraw || stale;
  // The compare of the screen with what was shown is the whole cost when
  // nothing changed, and it is made once: the rows it finds are the ones
  // drawn.
  // Colours held back show the new pixels in the colours last shown.
  const bool holdTurns = TurnsEvery > 0 && !all && now - LastTurnShown < TurnsEvery;
  uint8_t shownBefore[256][3];
  if (holdTurns) std::memcpy(shownBefore, ShownPalette, sizeof shownBefore);
  TakeChangedRows(Framebuffer, holdTurns ? shownBefore : Palette, all, Changed);
  if (!holdTurns) PaletteChanged = false;
  if (Changed.Turned) LastTurnShown = now;
  // Also when no pixel shows the turned colours: the next pixels drawn in
  // them must be.
  if (all || Changed.Turned) MakeColours();
  // Only a present that shows something starts the next frame's wait: a
  // look that found nothing must not hold back a change made just after it
  // (a timer tick's colour turn would otherwise wait most of a frame). A
  // turn held back is looked at again a frame on, not at every poll.
  if (Changed.Count == 0) {
    if (holdTurns) LastPresent = now;
    return;
  }
  LastPresent = now;
  Redraw = false;
  BackendDrawPicture(Changed, ShownColours, all);
}

void PresentIfDue(int64_t now) {
  if (Soon || now - LastPresent >= FrameMicros) PresentPicture(now);
}

void ShowSoon() { Soon = true; }

int64_t NextPresentAt() { return LastPresent + FrameMicros; }

bool PresentWaiting() { return PictureOpen() && !Held && (Redraw || Soon || PictureChanged(Framebuffer, Palette)); }

void RedrawWholePicture() { Redraw = true; }

void SlowColourTurns(int64_t everyMicros) { TurnsEvery = everyMicros > 0 ? everyMicros : 0; }

void HoldPresents(bool hold) {
  Held = hold;
  if (!hold) {
    Redraw = true;
    PaletteChanged = true;
  }
}
