// Placeholder until the music lands.
#include "music/music.h"
#include "music/musickit.h"
int16_t MusicDevice, MusicResult;
void StartMusic() {}
