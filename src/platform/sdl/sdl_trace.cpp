#include "platform/sdl/sdl_trace.h"

#include <SDL.h>

#include <cstdlib>
#include <ctime>

std::FILE* TraceFile = nullptr;

namespace {

bool Presented = false;

long long TraceMicros() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (long long)t.tv_sec * 1000000 + t.tv_nsec / 1000;
}

void Line(const char* text) {
  std::fputs(text, TraceFile);
  // Each line goes out whole at once, so a killed process leaves a usable trace.
  std::fflush(TraceFile);
}

}  // namespace

void StartTrace() {
  const char* path = std::getenv("BLOCKWELL_TRACE");
  if (!path || !*path || TraceFile) return;
  TraceFile = std::fopen(path, "a");
  if (!TraceFile) return;
  char text[64];
  std::snprintf(text, sizeof text, "start %lld\n", TraceMicros());
  Line(text);
}

void TraceKeyLine(uint32_t sdlTimestamp, int scancode) {
  char text[96];
  std::snprintf(text, sizeof text, "key %lld %u %u %d\n", TraceMicros(), unsigned(sdlTimestamp),
                unsigned(SDL_GetTicks()), scancode);
  Line(text);
}

void TracePresentLine(int rows, int64_t startMicros) {
  char text[96];
  long long now = TraceMicros();
  // Both clocks are CLOCK_MONOTONIC; the platform's rounds up.
  long long taken = now - (long long)startMicros;
  if (!Presented) {
    Presented = true;
    std::snprintf(text, sizeof text, "first-present %lld\n", now);
    Line(text);
  }
  std::snprintf(text, sizeof text, "present %lld %d %lld\n", now, rows, taken);
  Line(text);
}
