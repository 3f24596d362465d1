// The process on the real machine.
#pragma once

// The platform's own start-up, before the game's: the trace, SDL's signal
// handling off (the interrupts are ours), the interrupts caught.
void StartPlatform();

struct CommandLine;
// What the command line asks of the machine: full screen, the sound device
// question answered, pause when inactive. Before StartPlatform.
void TakeCommandLine(const CommandLine& line);
