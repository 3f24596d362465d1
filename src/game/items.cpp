// The special items: placed on a settled cell after a landing, taken when
// their row is completed (or, for the penalties, when their time runs out).
#include "game/items.h"

#include <cstdint>

#include "data/texts.h"
#include "display/screen.h"
#include "display/text.h"
#include "game/counters.h"
#include "game/playfield.h"
#include "game/scoring.h"
#include "platform/platform.h"

int16_t SpecialKind;
int16_t ShownSpecial;
CellPosition SpecialMarker;
int16_t SpecialCountdown;
uint8_t SpecialActive;
uint8_t EffectTaken;

// The marker never goes into column 10.
static bool AnyMarkableCell() {
  for (int c = 1; c <= 9; ++c)
    for (int r = 1; r <= 18; ++r)
      if (Playfield[c][r]) return true;
  return false;
}

void SpawnSpecial() {
  // Drawn at every landing, placed or not, so the sequence of draws stays
  // the same whatever the well holds.
  const int16_t roll = int16_t(RandomBelow(75) + 1);
  if (roll > 9 || SpecialActive || EffectTaken) return;
  // An empty well (or blocks only in column 10) has nowhere to put it.
  if (!AnyMarkableCell()) return;

  SpecialCountdown = 30;
  SpecialKind = roll;
  ShownSpecial = roll;
  DrawSpecialBox();

  int16_t c, r;
  do {
    c = int16_t(RandomBelow(9) + 1);
    r = int16_t(RandomBelow(18) + 1);
  } while (!Playfield[c][r]);
  SpecialMarker.Column = c;
  SpecialMarker.Row = r;

  SpecialActive = 1;
  RedrawWell();
}

void ApplySpecial() {
  switch (SpecialKind) {
    case SpecialClear:
      for (int c = 1; c <= 10; ++c)
        for (int r = 0; r <= 18; ++r) Playfield[c][r] = 0;
      EraseWellRows(18);
      break;
    case SpecialUpLevel: LevelUp(); break;
    case SpecialSlowDown:
      SpeedSetting = int16_t(SpeedSetting + 1);
      DeriveFallDelay();
      break;
    case SpecialMoreTime:
      LevelTime.Minutes = int16_t(LevelTime.Minutes + 1);
      DrawLevelMinutes();
      break;
    case SpecialBomb:
      // Only ever taken during a landing's scan, when the entering piece has
      // just been chosen (and counted).
      FallingPiece.Kind = KindBomb;
      break;
    case SpecialPoints:
      AddScore(1000);
      DrawScore();
      break;
    case SpecialSpeedUp:
      SpeedSetting = int16_t(SpeedSetting - 1);
      DeriveFallDelay();
      break;
    case SpecialStaircase:
      Playfield[10][7] = 1;
      Playfield[9][8] = 1;
      Playfield[8][9] = 1;
      Playfield[7][10] = 1;
      EraseWellRows(18);
      RedrawWell();
      break;
    case SpecialRandomize:
      for (int i = 1; i <= 20; ++i) {
        const int16_t c = int16_t(RandomBelow(10) + 1);
        const int16_t r = int16_t(RandomBelow(12) + 7);
        Playfield[c][r] = 1;
      }
      RedrawWell();
      break;
    default: break;
  }
  EffectTaken = 1;
  DrawSpeed();
  ClearSpecial();
}

void ClearSpecial() {
  ShownSpecial = SpecialNone;
  SpecialMarker.Row = NoMarkerRow;
  DrawSpecialBox();
  SpecialCountdown = 0;
  DrawSpecialCountdown();
  SpecialActive = 0;
  RedrawWell();
}

// SPEEDUP, STAIRCASE and RANDOMIZE are penalties: they strike when their
// time runs out, and completing their row disarms them.
static bool IsPenalty(int16_t kind) { return kind >= SpecialSpeedUp && kind <= SpecialRandomize; }

void SettleSpecialByRowClear() {
  if (IsPenalty(SpecialKind))
    ClearSpecial();
  else
    ApplySpecial();
}

void SettleSpecialByCountdownEnd() {
  if (IsPenalty(SpecialKind))
    ApplySpecial();
  else
    ClearSpecial();
}

void DrawSpecialBox() {
  for (int16_t y = 138; y <= 152; ++y) DrawHLine(225, 303, y, 0);
  TextCursor.X = 220;
  TextCursor.Y = 140;
  if (ShownSpecial >= 0 && ShownSpecial <= 9) DrawText(SpecialNames[ShownSpecial]);
}

void DrawSpecialCountdown() {
  NumberTwoDigits(SpecialCountdown);
  DrawNumberText(2, 260, 160);
}
