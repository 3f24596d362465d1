// Interrupts on POSIX systems: SIGINT (Ctrl+C on the terminal) and SIGTERM.
#include "platform/interrupts.h"

#include <csignal>
#include <unistd.h>

namespace {

volatile sig_atomic_t Requested = 0;

extern "C" void OnSignal(int) {
  // A second signal while the first is still waiting to be seen: the
  // program is stuck somewhere that never polls, so go at once.
  if (Requested) _exit(1);
  Requested = 1;
}

}  // namespace

void CatchInterrupts() {
  struct sigaction action{};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

bool InterruptRequested() { return Requested != 0; }

void RequestInterrupt() { Requested = 1; }
