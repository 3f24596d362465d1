#include "display/palette.h"

uint8_t SavedPaletteR[201];
uint8_t SavedPaletteG[201];
uint8_t SavedPaletteB[201];

void CyclePalette() {
  // Reads the live entries each time, so the flow carries on from wherever
  // the last step left it.
  for (int i = 86; i <= 99; ++i) GetPaletteColor(uint8_t(i), SavedPaletteR[i], SavedPaletteG[i], SavedPaletteB[i]);
  SetPaletteColor(86, SavedPaletteR[99], SavedPaletteG[99], SavedPaletteB[99]);
  for (int i = 87; i <= 99; ++i)
    SetPaletteColor(uint8_t(i), SavedPaletteR[i - 1], SavedPaletteG[i - 1], SavedPaletteB[i - 1]);
}

void CaptureTitleColours() {
  for (int i = 45; i <= 79; ++i) GetPaletteColor(uint8_t(i), SavedPaletteR[i], SavedPaletteG[i], SavedPaletteB[i]);
}

void FadeInTitleColours() {
  // Top rows of the logo first, one entry every 6 ms.
  for (int i = 45; i <= 79; ++i) {
    SetPaletteColor(uint8_t(i), SavedPaletteR[i], SavedPaletteG[i], SavedPaletteB[i]);
    WaitMilliseconds(6);
  }
}

void PutBackTitleColours() {
  for (int i = 45; i <= 79; ++i) SetPaletteColor(uint8_t(i), SavedPaletteR[i], SavedPaletteG[i], SavedPaletteB[i]);
}
