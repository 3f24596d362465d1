#include "frontend/controls.h"

#include "data/texts.h"
#include "display/screen.h"
#include "display/text.h"
#include "platform/platform.h"
#include "game/game_loop.h"

void ShowControls() {
  ClearScreen();
  TextCursor.X = 30;
  for (int k = 0; k <= 11; ++k) {
    TextCursor.Colour = HelpColours[k];
    TextCursor.Y = int16_t(17 * k);
    DrawText(HelpLines[k]);
  }
  // Any key leaves; an extended key is taken whole so the menu never sees
  // its scan code.
  do LastKey = GetKey();
  while (LastKey == 0);
}
