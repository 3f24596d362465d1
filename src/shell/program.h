// The program: start-up once, then the main cycle for ever.
#pragma once

#include <cstdint>

extern uint8_t LastKey;

[[noreturn]] void BlockwellMain();
void RunStartUp();
void RunMainCyclePass();
