// The sound output's part in holding the game (sdl_inactive.h).
#pragma once

// Pauses the sound output while the game is held, and goes on after.
// Nothing happens without an output open.
void AudioHold(bool held);
