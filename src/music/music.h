// Starting the background music at start-up.
#pragma once

#include <cstdint>

extern int16_t MusicDevice;
extern int16_t MusicResult;

void StartMusic();
