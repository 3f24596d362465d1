// Interrupts on POSIX systems: SIGINT (Ctrl+C on the terminal), SIGTERM,
// SIGHUP (the terminal closed) and SIGQUIT (Ctrl+\). Each is a request to
// leave by the orderly way out, which keeps a name being entered.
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
  // The way out must not die on the way: after a hang-up the terminal, or
  // a pipe that carried the game's lines, may be gone, and a write to a
  // pipe nobody reads would end the program before the table is saved.
  struct sigaction ignore{};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGPIPE, &ignore, nullptr);
}

}  // namespace

void CatchInterrupts() {
  constexpr int Signals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
  struct sigaction action{};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  for (int signal : Signals) sigaddset(&action.sa_mask, signal);
  for (int signal : Signals) {
    // A hang-up ignored from the start was asked for (nohup): it stays so.
    struct sigaction before{};
    if (signal == SIGHUP && sigaction(SIGHUP, nullptr, &before) == 0 && before.sa_handler == SIG_IGN) continue;
    sigaction(signal, &action, nullptr);
  }
}

bool InterruptRequested() { return Requested != 0; }

void RequestInterrupt() { Requested = 1; }
