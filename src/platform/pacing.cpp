#include "platform/pacing.h"

#include "platform/platform.h"

namespace {

bool Started = false;
int64_t Deadline = 0;
int Unclocked = 0;  // passes since the clock was last read

}  // namespace

void PaceReset() {
  Started = false;
  Unclocked = 0;
}

bool PaceSkipClock() {
  if (!Started || ++Unclocked >= PaceClockEvery) {
    Unclocked = 0;
    return false;
  }
  Deadline += GamePassMicroseconds;
  return true;
}

int64_t PaceStep(int64_t now) {
  if (!Started || now - Deadline > PaceResyncMicros) {
    Started = true;
    Deadline = now;
  }
  Deadline += GamePassMicroseconds;
  int64_t ahead = Deadline - now;
  return ahead >= PaceLeadMicros ? ahead : 0;
}
