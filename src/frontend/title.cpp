// Placeholder until the title lands.
#include "frontend/title.h"
#include "platform/platform.h"
void ShowTitle() {}
void PulseTitle() {
  while (!KeyWaiting()) WaitMilliseconds(22);
}
