// Placeholder until the game screen lands.
#include "game/game_screen.h"
const PreviewLayout PiecePreviewLayout[7] = {
    {2, 24, 83, 87}, {2, 24, 92, 103}, {2, 18, 113, 117}, {2, 13, 126, 130},
    {1, 19, 141, 145}, {2, 19, 158, 162}, {2, 19, 175, 179}};
void DrawGameScreen() {}
