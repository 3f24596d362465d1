// The program: start-up once, then the main cycle for ever.
#pragma once

[[noreturn]] void BlockwellMain();
void RunStartUp();
void RunMainCyclePass();
