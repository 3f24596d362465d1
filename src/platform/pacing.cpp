/*
 * Paces game passes against one shared Deadline, which moves on 55 us a pass. PaceSkipClock comes
 * first; when it returns false, the caller reads the clock and calls PaceStep.
 */
#include "platform/pacing.h"

#include "platform/game_inputs.h"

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

int64_t PaceIdleFrom(int64_t now) {
  if (!Started || now - Deadline > PaceResyncMicros) {
    Started = true;
    Deadline = now;
  }
  return Deadline;
}

int PaceIdleOver(int64_t now, int most) {
  if (most <= 0 || !Started || now <= Deadline) return 0;
  // The division drops an unfinished pass: 120 us past the deadline gives 2, and the deadline
  // moves 110, leaving 10 for the next call.
  const int64_t over = (now - Deadline) / GamePassMicroseconds;
  const int passes = over < most ? int(over) : most;
  Deadline += int64_t(passes) * GamePassMicroseconds;
  return passes;
}

int IdlePassesOneByOne(int most) {
  int passes = 0;
  for (; passes < most && !MachineKeyWaiting(); ++passes) MachinePaceGamePass();
  return passes;
}

int64_t PaceStep(int64_t now) {
  PaceIdleFrom(now);
  Deadline += GamePassMicroseconds;
  int64_t ahead = Deadline - now;
  return ahead >= PaceLeadMicros ? ahead : 0;
}
