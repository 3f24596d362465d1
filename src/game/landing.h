// Gravity and landing.
#pragma once

#include <cstdint>

extern int16_t Landed;
extern uint8_t LoseShown;

void FallStep();
