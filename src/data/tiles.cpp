// Placeholder until the tiles land.
#include "data/tiles.h"
const uint8_t BlockTiles[23][10][10] = {};
