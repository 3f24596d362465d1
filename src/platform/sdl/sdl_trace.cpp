/*
 * Each event is formatted into a small stack buffer and passed to Line, which appends it to the
 * file StartTrace opened. The functions that write an event use TraceFile without testing it, so
 * callers go through the inline wrappers in the header, which do.
 */
#include "platform/sdl/sdl_trace.h"

#include <SDL.h>

#include "platform/sdl/sdl_clock.h"

std::FILE* TraceFile = nullptr;

namespace {

bool Presented = false;

void Line(const char* text) {
  std::fputs(text, TraceFile);
  // Each line goes out whole at once, so a killed process leaves a usable trace.
  std::fflush(TraceFile);
}

}  // namespace

void StartTrace() {
  const char* path = SDL_getenv("BLOCKWELL_TRACE");
  // A second call while a trace is open changes nothing, so the first file stays in use.
  if (!path || !*path || TraceFile) return;
  TraceFile = std::fopen(path, "a");
  if (!TraceFile) return;
  char text[64];
  std::snprintf(text, sizeof text, "start %lld\n", static_cast<long long>(SteadyMicros()));
  Line(text);
}

void TraceKeyLine(uint32_t sdlTimestamp, int scancode) {
  char text[96];
  std::snprintf(text, sizeof text, "key %lld %u %u %d\n", static_cast<long long>(SteadyMicros()),
                unsigned(sdlTimestamp), unsigned(SDL_GetTicks()), scancode);
  Line(text);
}

void TracePresentLine(int rows, int64_t startMicros) {
  char text[96];
  // Read before any formatting or writing, so the trace's own file work is not counted in the time
  // taken.
  const int64_t now = SteadyMicros();
  const int64_t taken = now - startMicros;
  if (!Presented) {
    Presented = true;
    std::snprintf(text, sizeof text, "first-present %lld\n", static_cast<long long>(now));
    Line(text);
  }
  std::snprintf(text, sizeof text, "present %lld %d %lld\n", static_cast<long long>(now), rows,
                static_cast<long long>(taken));
  Line(text);
}

void TracePictureLine(const char* path) {
  char text[96];
  std::snprintf(text, sizeof text, "picture %lld %s\n", static_cast<long long>(SteadyMicros()), path);
  Line(text);
}
