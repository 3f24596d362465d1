// State every platform shares (the real machine through SDL, the browser
// tab, the headless one): the palette table, the picture's change marker,
// the BIOS key buffer, the way out and the random generator. The game speaks
// platform.h; only the replays include this as well, to set the generator's
// seed and to check a start's colours against the default palette.
#pragma once

#include <cstdint>

// The DAC table behind SetPaletteColor/GetPaletteColor, 6-bit components.
extern uint8_t Palette[256][3];
// The standard VGA BIOS default palette of mode 13h.
extern const uint8_t DefaultVgaPalette[256][3];
void LoadDefaultPalette();

// Raised by every palette write; a display path clears it when it has shown
// the current colours. Framebuffer writes are found by comparing the bytes.
extern bool PaletteChanged;

// The BIOS keyboard buffer: 15 keys, further keys dropped as the BIOS did.
constexpr int KeyBufferSize = 15;
// Returns false when the buffer was full and the key was dropped.
bool PushBiosKey(uint8_t ascii, uint8_t scan);
bool BiosKeyWaiting();  // a key in the buffer, or the scan code half of one
uint8_t TakeBiosKey();  // call only when BiosKeyWaiting()
void ClearBiosKeys();

// Takes the way out handed over by SetWayOut (then, or without one, ends
// with code 1). Once: a call while it is under way returns at once.
void TakeWayOut();
// Forgets that the way out was taken, for the next program in this process.
void ResetWayOut();

// The random generator: a 32-bit linear congruential sequence, the kind a
// runtime library of the day used.
void SetRandomSeed(uint32_t seed);
uint32_t CurrentRandomSeed();
int NextRandomBelow(int n);
