// The counters of a game, the two clocks and their panel fields.
#pragma once

#include <cstdint>

struct ClockValue {
  int16_t Minutes;
  int16_t Seconds;
};

// The score is held in 32 bits so it keeps counting past 32767; it
// saturates at the largest value.
extern int32_t Score;
extern int16_t LinesCleared;
extern int16_t Level;
extern int16_t SpeedSetting;
extern int16_t FallDelay;
extern ClockValue PlayTime;
extern ClockValue LevelTime;
extern int16_t LastSecond;

// Adds points to the score without overflowing it.
void AddScore(int32_t points);
void DeriveFallDelay();
void ResetLevelTime();
void ClockStep(int16_t seconds);
void DrawScore();
// "WHAT: score S, level L." for a screen reader (SayScreen).
void SayGameState(const char* what);
void DrawLines();
void DrawLevel();
void DrawSpeed();
// The TIME and LTIME parts, as the clock step draws them (MORE]TIME redraws
// the LTIME minutes the same way).
void DrawPlayMinutes();
void DrawPlaySeconds();
void DrawLevelMinutes();
void DrawLevelSeconds();
