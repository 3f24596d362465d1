// One game: the polling loop, its ticks and the player's keys.
#pragma once

#include <cstdint>

constexpr int PassesPerGameTick = 1000;

extern int16_t TickCount;
// The last key code read, by the game and by the screens around it.
extern uint8_t LastKey;

void RunGame();
void DropPiece();
