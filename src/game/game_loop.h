// One game: the polling loop, its ticks and the player's keys.
#pragma once

#include <cstdint>

constexpr int PassesPerGameTick = 1000;

extern int16_t TickCount;

void RunGame();
void DropPiece();
