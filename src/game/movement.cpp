// Placeholder until steering lands.
#include "game/movement.h"
uint8_t Blocked;
void MovePieceLeft() {}
void MovePieceRight() {}
void RotatePiece(int8_t) {}
