// Placeholder until line clearing lands.
#include "game/scoring.h"
int16_t ScanRow;
void ScanFullRows() {}
void RemoveRow() {}
void LevelUp() {}
