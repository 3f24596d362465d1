// An optional record of what the platform does when, for measuring: when
// the environment names a file in BLOCKWELL_TRACE, one line is appended per
// event, with microseconds of the steady clock (CLOCK_MONOTONIC on Linux,
// comparable across processes):
//   start <us>                              the platform starts
//   picture <us> <path>                     the picture opened: renderer or software
//   key <us> <sdl timestamp ms> <sdl ticks ms> <scancode>   a key went down
//   present <us> <rows> <us taken>          a present that changed the picture ended
//   first-present <us>                      the first of them
// Off, each hook is one test of a null pointer.
#pragma once

#include <cstdint>
#include <cstdio>

extern std::FILE* TraceFile;

// Opens the trace when it is asked for. Called once at start-up.
void StartTrace();

void TraceKeyLine(uint32_t sdlTimestamp, int scancode);
void TracePresentLine(int rows, int64_t startMicros);
void TracePictureLine(const char* path);

inline void TraceKey(uint32_t sdlTimestamp, int scancode) {
  if (TraceFile) TraceKeyLine(sdlTimestamp, scancode);
}
// startMicros: when the present began, on the same clock (SteadyMicros).
inline void TracePresent(int rows, int64_t startMicros) {
  if (TraceFile) TracePresentLine(rows, startMicros);
}
inline void TracePicture(const char* path) {
  if (TraceFile) TracePictureLine(path);
}
