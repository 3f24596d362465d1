// Written once, in way_out.cpp.
#pragma once

// The program's orderly way out: it closes the picture, stops the music and
// ends with code 1. The program hands it over once at start; the platform
// takes it when the window is closed or an interrupt comes, and calls
// nothing else of the game.
using WayOut = void (*)();
void SetWayOut(WayOut leave);
