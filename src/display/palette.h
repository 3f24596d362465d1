// The palette effects: the flow of entries 86..99 and the title colours.
// SetPaletteColor and GetPaletteColor are the platform's (platform.h).
#pragma once

#include <cstdint>

#include "platform/platform.h"

// Copies of palette entries, slot n for entry n, used at 45..79 (the title
// colours) and 86..99 (the working copy of CyclePalette).
extern uint8_t SavedPaletteR[201];
extern uint8_t SavedPaletteG[201];
extern uint8_t SavedPaletteB[201];

void CyclePalette();
void CaptureTitleColours();
void FadeInTitleColours();
// The same colours back at once, without the fade's waits.
void PutBackTitleColours();
