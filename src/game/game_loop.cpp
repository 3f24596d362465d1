#include "game/game_loop.h"

#include "display/palette.h"
#include "frontend/game_over.h"
#include "frontend/high_scores.h"
#include "game/counters.h"
#include "game/items.h"
#include "game/landing.h"
#include "game/movement.h"
#include "game/playfield.h"
#include "platform/platform.h"
#include "replay/replay.h"

int16_t TickCount;
uint8_t LastKey = 0;

namespace {

void SetUpGame() {
  SpecialActive = 0;
  SpecialMarker.Row = NoMarkerRow;
  SpecialCountdown = 0;
  EffectTaken = 0;
  TickCount = 0;
  FallingPiece.X = 0;
  FallingPiece.Y = 0;
}

void BuildWallsAndFloor() {
  for (int c = 1; c <= 10; ++c) Playfield[c][19] = 1;
  for (int r = 1; r <= 20; ++r) {
    Playfield[11][r] = 1;
    Playfield[12][r] = 1;
    Playfield[0][r] = 1;
  }
}

// One key, one command. The piece is off the screen while it runs.
void RunKeyCommand(uint8_t key) {
  switch (key) {
    case KeyEsc:
      // Paused until the next key, which is only taken. Of an extended key
      // that is its leading 0; its scan code is read on the next pass.
      GetKey();
      break;
    case KeySpace: RotatePiece(-1); break;
    case '2':
    case 'P': DropPiece(); break;
    case '4':
    case 'K': MovePieceLeft(); break;
    case '5': FallStep(); break;
    case '6':
    case 'M': MovePieceRight(); break;
    case '8':
    case 'H': RotatePiece(+1); break;
    default: break;
  }
}

void RunGameTick(int16_t& pollCount) {
  TickCount = int16_t(TickCount + 1);
  pollCount = 0;
  ClockReading clock = ReadClock();
  CyclePalette();
  if (TickCount >= FallDelay) {
    TickCount = 0;
    ErasePiece();
    FallStep();
    DrawPiece();
    pollCount = 0;
  }
  if (clock.Seconds != LastSecond) ClockStep(clock.Seconds);
  ReplayTick();
}

}  // namespace

void RunGame() {
  SetUpGame();
  int16_t pollCount = 0;
  BuildWallsAndFloor();
  // The first piece is never a bomb and starts in the top left corner.
  FallingPiece.Kind = int16_t(RandomBelow(7));
  FallingPiece.Rotation = 1;
  LoadPieceOffsets();
  DrawPiece();
  SayGameState("Game");

  for (;;) {
    pollCount = int16_t(pollCount + 1);
    if (GameOver == 1) {
      SayGameState("Game over");
      ReplayCurtain();
      CloseCurtain();
      // A replay played back ends at its curtain: no name, no table.
      if (!PlayingReplay()) EnterHighScore();
      return;
    }
    if (pollCount == PassesPerGameTick) RunGameTick(pollCount);
    if (KeyWaiting()) {
      LastKey = GetKey();
      if (LastKey == 0) LastKey = GetKey();
      ErasePiece();
      RunKeyCommand(LastKey);
      DrawPiece();
    }
    // The pass length: 1000 of them make one tick of the PC timer.
    PaceGamePass();
    // Until the next tick a pass does nothing but look for a key, so those
    // passes go by in one wait, which a key ends at its own pass. A game
    // just lost is seen at the very next pass, which closes the curtain.
    if (GameOver != 1) pollCount = int16_t(pollCount + PaceIdlePasses(PassesPerGameTick - 1 - pollCount));
  }
}

void DropPiece() {
  Landed = 0;
  int16_t steps = 0;
  do {
    steps = int16_t(steps + 1);
    if (steps == 5) {
      CyclePalette();
      steps = 0;
    }
    ErasePiece();
    FallStep();
    DrawPiece();
    WaitMilliseconds(5);
  } while (Landed != 1);
}
