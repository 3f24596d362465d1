// Placeholder until landing lands.
#include "game/landing.h"
int16_t Landed;
uint8_t LoseShown;
void FallStep() {}
