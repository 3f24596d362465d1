// The options menu before every game.
#pragma once

#include <cstdint>

extern uint8_t MenuPointerY;

void RunOptionsMenu();
// What the menu leaves when START begins a game, with the choices it holds
// now and no player: the new game's reset, the menu's last drawing, what
// the start level sets. A replay's start is checked against it.
void LeaveMenuAsStartDoes();
// The choices the menu was last left with, in the last run, take the place
// of the first block style, background style and start level.
void RecallMenuChoicesAtStart();
void DrawMenuPanel();
void DrawMenuValues();
