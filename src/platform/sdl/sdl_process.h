// The process on the real machine.
#pragma once

// The first thing the program does: SDL's signal handling off and the
// interrupts caught (they are ours), so that one that comes while the
// settings are read, or while their box is up, takes the way out too.
void CatchInterruptsFirst();

// The platform's own start-up, before the game's: the trace, and the
// interrupts caught where CatchInterruptsFirst has not been.
void StartPlatform();

struct Settings;
// The settings the platform starts with (TakeSettings), each handed to the
// part it is for: full screen, pause when inactive, the replays kept, the
// sound and its device question answered, the keys and buttons bound, the
// music's volume, the picture. watching: replays are watched, with the
// music and without the question. Before StartPlatform.
void StartWithSettings(const Settings& settings, bool watching);
