/*
 * Gives each game pass a deadline one fixed step after the last, so short and long passes even
 * out.
 */
#include "platform/sdl/sdl_pacing.h"

#include "platform/platform.h"

namespace {

bool Started = false;
int64_t Deadline = 0;

}  // namespace

void PaceReset() { Started = false; }

int64_t PaceStep(int64_t now) {
  if (!Started || now - Deadline > PaceResyncMicros) {
    Started = true;
    Deadline = now;
  }
  // A lead too short to sleep stays in the deadline and adds to the next pass's.
  Deadline += GamePassMicroseconds;
  int64_t ahead = Deadline - now;
  return ahead >= PaceLeadMicros ? ahead : 0;
}
