// The block tile pictures: 23 pictures of 10 x 10 colours, numbered -1..21.
#pragma once

#include <cstdint>

constexpr int16_t BombTile = -1;
constexpr int16_t SpecialTile = 21;

// Stored picture -1 first, each row by row: the entry for (s, r, c) lies
// (s + 1) * 100 + (r - 1) * 10 + (c - 1) bytes from the start.
extern const uint8_t BlockTiles[23][10][10];

// Picture s (-1..21), row r and column c (1..10).
inline uint8_t TilePixel(int16_t s, int r, int c) { return BlockTiles[s + 1][r - 1][c - 1]; }
