// The process on the real machine.
#pragma once

// The first thing the program does: SDL's signal handling off and the
// interrupts caught (they are ours), so that one that comes while the
// settings are read, or while their box is up, takes the way out too.
void CatchInterruptsFirst();

// The platform's own start-up, before the game's: the trace, and the
// interrupts caught where CatchInterruptsFirst has not been.
void StartPlatform();

struct CommandLine;
// What the command line asks of the machine: full screen, the sound device
// question answered, pause when inactive. Before StartPlatform.
void TakeCommandLine(const CommandLine& line);
