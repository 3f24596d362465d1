// Replays: every game kept as the inputs that made it, to be watched again
// and proved. The game calls these at the moments a replay is made of; they
// change nothing of the game.
#pragma once

#include <cstdint>

// The game's reseed (DrawGameScreen): a game starts here.
void BeginReplay();
// Each timer tick of the game loop: a checkpoint every 18.
void ReplayTick();
// The game loop saw the game lost, before the curtain: the recording ends.
void ReplayCurtain();
// The name entered and the table saved: the replay is written.
void ReplayGameSaved();
// The program is left (its way out): what was played is kept, unfinished.
void ReplayLeaving();
// A replay is being played back: the game ends at its curtain, no name is
// asked for and no table written.
bool PlayingReplay();
