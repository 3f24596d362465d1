// Placeholder until the game-over sequence lands.
#include "frontend/game_over.h"
#include "display/screen.h"
#include "music/musickit.h"
#include "platform/platform.h"
uint8_t GameOver, QuitRequested;
void LoseSequence() {
  if (QuitRequested) LeaveProgram();
  GameOver = 1;
}
void CloseCurtain() {}
void LeaveProgram() {
  RestoreVideoMode();
  MusicKitStop();
  EndProgram(1);
}
