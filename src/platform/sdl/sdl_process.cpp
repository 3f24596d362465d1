// The process on the real machine: start-up, Ctrl+C and the signals, the
// terminal as the text screen, and the end.
#include <SDL.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <poll.h>
#include <unistd.h>

#include "frontend/game_over.h"
#include "platform/platform.h"
#include "platform/sdl/sdl_machine.h"
#include "platform/sdl/sdl_trace.h"

namespace {

volatile sig_atomic_t InterruptRequested = 0;
bool Leaving = false;

extern "C" void OnSignal(int) {
  // A second signal while the first is still waiting to be seen: the
  // program is stuck somewhere that never polls, so go at once.
  if (InterruptRequested) _exit(1);
  InterruptRequested = 1;
}

}  // namespace

void StartPlatform() {
  StartTrace();
  // SDL would turn SIGINT into a quit event only once its events are up;
  // the signals are caught here instead, from the first moment.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

void RequestInterrupt() { InterruptRequested = 1; }

void CheckInterrupt() {
  if (!InterruptRequested || Leaving) return;
  // Once: the way out itself may wait and poll again.
  Leaving = true;
  LeaveProgram();
}

void WriteTextLine(const char* line) {
  std::fputs(line, stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

bool ReadTextLine(char* line, size_t size) {
  if (size == 0) return false;
  // Byte by byte from the descriptor, with a poll between, so that Ctrl+C
  // on the terminal is acted on while the prompt waits.
  size_t length = 0;
  for (;;) {
    CheckInterrupt();
    pollfd in{0, POLLIN, 0};
    int ready = poll(&in, 1, 100);
    if (ready < 0 && errno != EINTR) return false;
    if (ready <= 0) continue;
    char c;
    ssize_t got = read(0, &c, 1);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      // End of input: a last line without its line end still counts.
      line[length] = 0;
      return length > 0;
    }
    if (c == '\n') break;
    if (c == '\r') continue;
    if (length + 1 < size) line[length++] = c;
  }
  line[length] = 0;
  return true;
}

bool TextInputIsTerminal() { return isatty(0) == 1; }

void EndProgram(int code) {
  ClosePicture();
  SDL_Quit();
  std::fflush(stdout);
  std::exit(code);
}
