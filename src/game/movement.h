// Steering: the sideways moves test the screen, the turn tests the well.
#pragma once

#include <cstdint>

extern uint8_t Blocked;

void MovePieceLeft();
void MovePieceRight();
void RotatePiece(int8_t d);
