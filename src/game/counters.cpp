// Placeholder until the counters land.
#include "game/counters.h"
int32_t Score;
int16_t LinesCleared, Level, SpeedSetting, FallDelay, LastSecond;
ClockValue PlayTime, LevelTime;
void AddScore(int32_t) {}
void DeriveFallDelay() {}
void ResetLevelTime() {}
void ClockStep(int16_t) {}
void DrawScore() {}
void DrawLines() {}
void DrawLevel() {}
void DrawSpeed() {}
