#include "frontend/game_over.h"

#include "display/backgrounds.h"
#include "display/screen.h"
#include "display/text.h"
#include "frontend/high_scores.h"
#include "musickit/musickit.h"
#include "platform/platform.h"
#include "replay/replay.h"

uint8_t GameOver;
uint8_t QuitRequested;

namespace {

// The spark: 21 columns either side of x 160, five pixels high in the
// middle, three up to ten pixels out, one beyond.
void DrawSpark(uint8_t colour, int waitMs) {
  for (int i = 0; i <= 20; ++i) {
    int t = (20 - i) / 10;
    for (int y = 80 - t; y <= 80 + t; ++y) {
      WaitMilliseconds(waitMs);
      Pixel(160 - i, y) = colour;
      Pixel(160 + i, y) = colour;
    }
  }
}

}  // namespace

void LoseSequence() {
  // No colour of its own: 9 in a game, the menu's 0 on the way out.
  TextCursor.X = 115;
  TextCursor.Y = 60;
  DrawText("YOU]LOSE");
  if (QuitRequested == 1) {
    CloseCurtain();
    LeaveProgram();
  }
  GameOver = 1;
}

void CloseCurtain() {
  DrawShrinkingRectangles(0, 1, 1, 2);
  DrawSpark(150, 1);
  WaitMilliseconds(40);
  DrawSpark(0, 0);
}

void LeaveProgram() {
  // Also the way out of a closed window, so nothing is drawn here. A game
  // that ended in the name entry keeps its score.
  SaveNameBeingEntered();
  ReplayLeaving();
  RestoreVideoMode();
  MusicKitStop();
  EndProgram(1);
}
