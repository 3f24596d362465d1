// Placeholder until the SDL platform lands.
#include <SDL.h>
#include <cstdio>
#include <cstdlib>
#include "platform/machine.h"
#include "platform/platform.h"
// Keeps the video mode as a plain value with no window behind it, takes keys from the BIOS key
// calls, and leaves clock reading, pacing and text input as stubs.
static uint8_t Mode = TextMode;
uint8_t GetVideoMode() { return Mode; }
void SetVideoMode(uint8_t mode) { Mode = mode; }
bool KeyWaiting() { return BiosKeyWaiting(); }
uint8_t GetKey() { return TakeBiosKey(); }
void WaitMilliseconds(int ms) { SDL_Delay(Uint32(ms)); }
ClockReading ReadClock() { return {}; }
void PaceGamePass() {}
void SeedRandomFromClock() { SetRandomSeed(SDL_GetTicks()); }
void WriteTextLine(const char* line) { std::printf("%s\n", line); }
// The buffer is left untouched, so a caller must not read it after false.
bool ReadTextLine(char*, size_t) { return false; }
bool TextInputIsTerminal() { return false; }
void EndProgram(int code) { std::exit(code); }
