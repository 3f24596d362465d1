// Placeholder until the special items land.
#include "game/specials.h"
// With the empty bodies below, SpecialCountdown keeps the 0 from SetUpGame and ClockStep skips its
// item branch.
int16_t SpecialKind, ShownSpecial, SpecialCountdown;
CellPosition SpecialMarker;
uint8_t SpecialActive, EffectTaken;
void SpawnSpecial() {}
void ApplySpecial() {}
void ClearSpecial() {}
void SettleSpecialByRowClear() {}
void SettleSpecialByCountdownEnd() {}
void DrawSpecialBox() {}
void DrawSpecialCountdown() {}
