// Written by each port. What the next run remembers of this one.
#pragma once

#include <cstdint>

// The options menu's choices as the player last left it. The platform keeps
// them from one run to the next where it keeps anything (on the desktop, a
// small file beside the player's settings); what they mean is the game's.
struct MenuChoices {
  int16_t BlockStyle;
  int16_t BackgroundStyle;
  int16_t StartLevel;
};
// False when nothing is kept: a first run, a start asked to be fresh, a
// platform that keeps nothing (the headless one, unless its script says).
bool RecallMenuChoices(MenuChoices& choices);
void RememberMenuChoices(const MenuChoices& choices);
