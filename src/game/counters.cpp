// The counters of a game, the per-second clock step and the panel fields.
#include "game/counters.h"

#include <cstdint>
#include <cstdio>

#include "display/screen.h"
#include "display/text.h"
#include "frontend/game_over.h"
#include "game/items.h"
#include "platform/platform.h"

int32_t Score;
int16_t LinesCleared;
int16_t Level;
int16_t SpeedSetting;
int16_t FallDelay;
ClockValue PlayTime;
ClockValue LevelTime;
int16_t LastSecond;

void AddScore(int32_t points) {
  int64_t sum = int64_t(Score) + points;
  if (sum > INT32_MAX) sum = INT32_MAX;
  if (sum < INT32_MIN) sum = INT32_MIN;
  Score = int32_t(sum);
}

// C++ division truncates toward zero: -3 gives -1, -1 gives 0.
void DeriveFallDelay() { FallDelay = int16_t(SpeedSetting / 2); }

void ResetLevelTime() {
  // From level 15 on there is no time left; never hand out a negative clock,
  // which could not run out.
  int t = 300 - 20 * int(Level);
  if (t < 0) t = 0;
  LevelTime.Minutes = int16_t(t / 60);
  LevelTime.Seconds = int16_t(t - 60 * (t / 60));
}

void ClockStep(int16_t seconds) {
  if (seconds == LastSecond) return;

  if (SpecialCountdown > 0) {
    SpecialCountdown = int16_t(SpecialCountdown - 1);
    DrawSpecialCountdown();
    if (SpecialCountdown == 0) SettleSpecialByCountdownEnd();
  }

  PlayTime.Seconds = int16_t(PlayTime.Seconds + 1);
  if (PlayTime.Seconds == 60) {
    PlayTime.Seconds = 0;
    PlayTime.Minutes = int16_t(PlayTime.Minutes + 1);
    DrawPlayMinutes();
  }
  DrawPlaySeconds();

  LevelTime.Seconds = int16_t(LevelTime.Seconds - 1);
  LastSecond = seconds;
  if (LevelTime.Seconds == -1) {
    LevelTime.Seconds = 59;
    LevelTime.Minutes = int16_t(LevelTime.Minutes - 1);
  }
  if (LevelTime.Minutes == -1) {
    // Time is up. The field still shows 0:00, and so does the clock.
    LevelTime.Minutes = 0;
    LevelTime.Seconds = 0;
    WaitMilliseconds(500);
    GetKey();
    LoseSequence();
    return;
  }
  DrawLevelMinutes();
  DrawLevelSeconds();
}

// The field has room for six digits before the screen's right edge (x 319),
// and drawing does not clip: a seventh would land on the left of the rows
// below. A larger score shows as the largest the field holds; the table
// keeps and shows the whole of it.
constexpr int32_t LargestShownScore = 999999;

void DrawScore() {
  NumberPlain(Score > LargestShownScore ? LargestShownScore : Score);
  DrawNumberText(NumberText[0], 263, 6);
}

void SayGameState(const char* what) {
  char words[80];
  std::snprintf(words, sizeof words, "%s: score %ld, level %d.", what, long(Score), int(Level));
  SayScreen(words);
}

void DrawLines() {
  NumberPlain(LinesCleared);
  DrawNumberText(NumberText[0], 262, 26);
}

void DrawLevel() {
  NumberFixedWidth(Level, 2);
  DrawNumberText(2, 263, 46);
}

void DrawSpeed() {
  NumberFixedWidth(35 - int(SpeedSetting), 3);
  DrawNumberText(3, 263, 86);
}

void DrawPlayMinutes() {
  NumberPlain(PlayTime.Minutes);
  DrawNumberText(NumberText[0], 262, 66);
}

void DrawPlaySeconds() {
  NumberTwoDigits(PlayTime.Seconds);
  DrawNumberText(2, 278, 66);
}

// The "[" between the LTIME minutes and seconds, as the game screen drew
// it: the black of the field under the mark in the text colour.
void RedrawLevelTimeMark() {
  for (int16_t y = 106; y <= 115; ++y) DrawHLine(279, 286, y, 0);
  const TextCursorState cursor = TextCursor;
  TextCursor.X = 270;
  TextCursor.Y = 105;
  DrawText("[");
  TextCursor = cursor;
}

void DrawLevelMinutes() {
  // One cell holds 0..9; more minutes (MORE]TIME collected often) spread
  // over the "[" like the TIME minutes do. The level time counts down, so
  // a one-digit minute puts the mark back that a longer one may have covered.
  if (LevelTime.Minutes >= 0 && LevelTime.Minutes <= 9) {
    DrawDigitGlyph(uint8_t('0' + LevelTime.Minutes), 270, 106);
    RedrawLevelTimeMark();
  } else {
    NumberPlain(LevelTime.Minutes);
    DrawNumberText(NumberText[0], 262, 106);
  }
}

void DrawLevelSeconds() {
  NumberTwoDigits(LevelTime.Seconds);
  DrawNumberText(2, 278, 106);
}
