// The game screen: background, animated frame, NEXT box, previews, panel.
#pragma once

#include <cstdint>

struct PreviewLayout {
  int16_t Rotation;
  int16_t X0;
  int16_t Y0;
  int16_t CounterY;
};
extern const PreviewLayout PiecePreviewLayout[7];

void DrawGameScreen();
