// The process on the real machine.
#pragma once

// The platform's own start-up, before the game's: the trace, SDL's signal
// handling off (the interrupts are ours), SIGINT and SIGTERM caught.
void StartPlatform();
