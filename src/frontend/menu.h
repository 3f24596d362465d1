// The options menu before every game.
#pragma once

#include <cstdint>

extern uint8_t MenuPointerY;

void RunOptionsMenu();
// The choices the menu was last left with, in the last run, take the place
// of the first block style, background style and start level.
void RecallMenuChoicesAtStart();
void DrawMenuPanel();
void DrawMenuValues();
