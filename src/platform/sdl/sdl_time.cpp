// Time on the real machine: steady microseconds, waits to a deadline, the
// pace of the game loop and the time of day.
#include <SDL.h>

#include <ctime>
#include <sys/time.h>

#include "platform/machine.h"
#include "platform/platform.h"
#include "platform/sdl/sdl_machine.h"
#include "platform/sdl/sdl_pacing.h"

namespace {

// nanosleep wakes late by up to some tens of microseconds; the last part
// of a wait is spun so that waits end on time.
constexpr int64_t SpinMicros = 250;

}  // namespace

int64_t MicrosNow() {
  static const uint64_t Frequency = SDL_GetPerformanceFrequency();
  uint64_t count = SDL_GetPerformanceCounter();
  return int64_t(count / Frequency * 1000000 + count % Frequency * 1000000 / Frequency);
}

void SleepMicros(int64_t micros) {
  if (micros <= 0) return;
  timespec t{time_t(micros / 1000000), long(micros % 1000000 * 1000)};
  nanosleep(&t, nullptr);
}

void WaitMilliseconds(int ms) {
  CheckInterrupt();
  if (ms <= 0) return;
  // The deadline is taken first, so a present made inside the wait is part
  // of its length.
  int64_t now = MicrosNow();
  int64_t deadline = now + int64_t(ms) * 1000;
  if (PictureOpen()) {
    PumpEvents(now);
    if (int64_t(ms) * 1000 >= FrameMicros) PresentPicture(now);
    else PresentIfDue(now);
  }
  for (;;) {
    now = MicrosNow();
    int64_t left = deadline - now;
    if (left <= 0) break;
    if (left > SpinMicros) {
      int64_t sleep = left - SpinMicros;
      // Wake for the next frame too: events, repeats and the picture go on
      // during a long wait.
      int64_t frame = PictureOpen() ? NextPresentAt() - now : 10000;
      if (frame < 500) frame = 500;
      if (sleep > frame) sleep = frame;
      SleepMicros(sleep);
      CheckInterrupt();
      if (PictureOpen()) {
        now = MicrosNow();
        PumpEvents(now);
        PresentIfDue(now);
      }
    }
  }
  CheckInterrupt();
}

void PaceGamePass() {
  int64_t sleep = PaceStep(MicrosNow());
  if (sleep > 0) SleepMicros(sleep);
}

ClockReading ReadClock() {
  timeval now{};
  gettimeofday(&now, nullptr);
  tm local{};
  time_t seconds = now.tv_sec;
  localtime_r(&seconds, &local);
  return ClockReading{uint8_t(local.tm_hour), uint8_t(local.tm_min), uint8_t(local.tm_sec),
                      uint8_t(now.tv_usec / 10000)};
}

void SeedRandomFromClock() {
  ClockReading c = ReadClock();
  SetRandomSeed(((uint32_t(c.Hours) * 60 + c.Minutes) * 60 + c.Seconds) * 100 + c.Hundredths);
}
