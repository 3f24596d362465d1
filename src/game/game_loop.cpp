// Placeholder until the game loop lands.
#include "game/game_loop.h"
#include "platform/platform.h"
int16_t TickCount;
void RunGame() { GetKey(); }
void DropPiece() {}
