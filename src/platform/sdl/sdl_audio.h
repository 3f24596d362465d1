// The sound output's part in holding the game (sdl_inactive.h), and the
// music's own volume.
#pragma once

// Pauses the sound output while the game is held, and goes on after.
// Nothing happens without an output open.
void AudioHold(bool held);

// The settings' music_volume, 0..100: the sound output's samples scaled
// to it, whatever the system's volume.
void SetMusicVolume(int volume);
