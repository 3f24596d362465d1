// The options menu before every game.
#pragma once

#include <cstdint>

extern uint8_t MenuPointerY;

void RunOptionsMenu();
void DrawMenuPanel();
void DrawMenuValues();
