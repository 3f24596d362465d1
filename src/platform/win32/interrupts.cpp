// Interrupts on Windows: the console's Ctrl+C and Ctrl+Break, and its
// window being closed (or the user logging off, the system shutting down).
#include "platform/interrupts.h"

#include <windows.h>

namespace {

volatile LONG Requested = 0;

BOOL WINAPI OnConsoleEvent(DWORD event) {
  // A second request while the first is still waiting to be seen: the
  // program is stuck somewhere that never polls, so go at once.
  if (InterlockedExchange(&Requested, 1) != 0) TerminateProcess(GetCurrentProcess(), 1);
  switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT: return TRUE;
    default:
      // The system ends the process as soon as this returns (and in any
      // case some seconds after the close): give the program that time
      // to take its way out, which ends the process from its own thread.
      Sleep(4000);
      return TRUE;
  }
}

}  // namespace

void CatchInterrupts() { SetConsoleCtrlHandler(OnConsoleEvent, TRUE); }

bool InterruptRequested() { return InterlockedCompareExchange(&Requested, 0, 0) != 0; }

void RequestInterrupt() { InterlockedExchange(&Requested, 1); }
