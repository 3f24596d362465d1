// Completed rows: scoring, removal and the level that follows the lines.
#pragma once

#include <cstdint>

extern int16_t ScanRow;

void ScanFullRows();
void RemoveRow();
void LevelUp();
