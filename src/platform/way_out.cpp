// The program's way out, handed to the platform once at start.
#include "platform/way_out.h"

#include "platform/machine.h"
#include "platform/system.h"

namespace {

WayOut ProgramWayOut = nullptr;
bool Leaving = false;

}  // namespace

void SetWayOut(WayOut leave) { ProgramWayOut = leave; }

void TakeWayOut() {
  // The way out itself waits and polls, which looks for requests again.
  if (Leaving) return;
  Leaving = true;
  if (ProgramWayOut) ProgramWayOut();
  EndProgram(1);
}

void ResetWayOut() { Leaving = false; }
