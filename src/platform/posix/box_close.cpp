// A message box closed from outside on POSIX systems: SDL shows it from a
// child process, which is ended. Its id comes from the child itself, through
// a pipe, at the fork: SDL keeps it to itself.
#include "platform/box_close.h"

#include <csignal>
#include <fcntl.h>
#include <pthread.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

volatile sig_atomic_t Watching = 0;
int Pipe[2] = {-1, -1};

extern "C" void NoteChild() {
  // In the new child: only calls that are safe between fork and exec.
  if (!Watching || Pipe[1] < 0) return;
  const pid_t me = getpid();
  if (write(Pipe[1], &me, sizeof me) != ssize_t(sizeof me)) return;
}

bool Ready() {
  if (Pipe[0] >= 0) return true;
  if (pipe2(Pipe, O_CLOEXEC | O_NONBLOCK) != 0) return false;
  if (pthread_atfork(nullptr, nullptr, NoteChild) != 0) {
    close(Pipe[0]);
    close(Pipe[1]);
    Pipe[0] = Pipe[1] = -1;
    return false;
  }
  return true;
}

}  // namespace

void WatchBoxProcesses(bool on) {
  if (on && !Ready()) return;
  Watching = on ? 1 : 0;
  if (on) {
    // What an earlier box's children noted is of no use any more.
    pid_t old;
    while (read(Pipe[0], &old, sizeof old) == ssize_t(sizeof old)) {
    }
  }
}

void CloseBox(unsigned long) {
  if (Pipe[0] < 0) return;
  // SIGKILL: a forked child keeps the program's own handlers, which would
  // only note a gentler signal.
  pid_t child;
  while (read(Pipe[0], &child, sizeof child) == ssize_t(sizeof child))
    if (child > 0) kill(child, SIGKILL);
}
