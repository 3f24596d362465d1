// Placeholder until the controls page lands.
#include "frontend/controls.h"
void ShowControls() {}
