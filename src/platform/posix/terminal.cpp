// The terminal on POSIX systems: standard output and standard input.
#include "platform/terminal.h"

#include <cerrno>
#include <cstdio>
#include <poll.h>
#include <unistd.h>

#include "platform/interrupts.h"

void TerminalWriteLine(const char* line) {
  std::fputs(line, stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

TerminalRead TerminalReadLine(char* line, size_t size) {
  if (size == 0) return TerminalRead::End;
  // Byte by byte from the descriptor, with a poll between, so that an
  // interrupt is seen while the prompt waits.
  size_t length = 0;
  for (;;) {
    if (InterruptRequested()) return TerminalRead::Interrupted;
    pollfd in{0, POLLIN, 0};
    int ready = poll(&in, 1, 100);
    if (ready < 0 && errno != EINTR) return TerminalRead::End;
    if (ready <= 0) continue;
    char c;
    ssize_t got = read(0, &c, 1);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      // End of input: a last line without its line end still counts.
      line[length] = 0;
      return length > 0 ? TerminalRead::Line : TerminalRead::End;
    }
    if (c == '\n') break;
    if (c == '\r') continue;
    if (length + 1 < size) line[length++] = c;
  }
  line[length] = 0;
  return TerminalRead::Line;
}

bool TerminalIsInteractive() { return isatty(0) == 1; }

bool TerminalShowsErrors() { return isatty(2) == 1; }
