// The special items on the well and their countdown.
#pragma once

#include <cstdint>

enum : int16_t {
  SpecialNone = 0,
  SpecialClear = 1,
  SpecialUpLevel = 2,
  SpecialSlowDown = 3,
  SpecialMoreTime = 4,
  SpecialBomb = 5,
  SpecialPoints = 6,
  SpecialSpeedUp = 7,
  SpecialStaircase = 8,
  SpecialRandomize = 9,
};

struct CellPosition {
  int16_t Column;
  int16_t Row;  // 100: no cell is marked
};

constexpr int16_t NoMarkerRow = 100;

extern int16_t SpecialKind;
extern int16_t ShownSpecial;
extern CellPosition SpecialMarker;
extern int16_t SpecialCountdown;
extern uint8_t SpecialActive;
extern uint8_t EffectTaken;

void SpawnSpecial();
void ApplySpecial();
void ClearSpecial();
// The two rules that settle an item: its row completed, its countdown ended.
void SettleSpecialByRowClear();
void SettleSpecialByCountdownEnd();
void DrawSpecialBox();
void DrawSpecialCountdown();
