// Placeholder until the menu lands.
#include "frontend/menu.h"
#include "platform/platform.h"
uint8_t MenuPointerY;
void RunOptionsMenu() {}
void DrawMenuPanel() {}
void DrawMenuValues() {}
