// Game passes as the game loop runs them with no key coming: each looks at
// the keys and is paced, and the passes before the next tick go by in one
// wait. Shared by the desktop's and the page's benchmarks.
#pragma once

#include "platform/platform.h"

// Runs until ticks timer ticks have gone by (none: no end of its own), or
// until goOn() says no.
template <class GoOn>
void RunGamePasses(int ticks, GoOn goOn) {
  int pass = 0;
  for (int tick = 0; goOn();) {
    if (++pass == 1000) {
      pass = 0;
      if (++tick == ticks) return;
    }
    KeyWaiting();
    PaceGamePass();
    pass += PaceIdlePasses(999 - pass);
  }
}
