// Time on the real machine: steady microseconds, waits to a deadline, the
// pace of the game loop and the time of day.
#include <SDL.h>

#include <cerrno>
#include <ctime>
#include <sys/time.h>

#include "platform/machine.h"
#include "platform/platform.h"
#include "platform/sdl/sdl_machine.h"
#include "platform/pacing.h"

namespace {

constexpr int64_t FrameWakeSlackMicros = 2000;

// Sleeps to an absolute time, so a wait can never end early; the kernel
// wakes us a few tens of microseconds late at most, and nothing is spun.
void SleepUntilMicros(int64_t until) {
  timespec t{time_t(until / 1000000), long(until % 1000000 * 1000)};
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &t, nullptr) == EINTR) {
    // A signal: Ctrl+C is seen within the wait.
    CheckInterrupt();
  }
}

}  // namespace

int64_t MicrosNow() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  // Rounded up, so that a deadline taken from it is never early.
  return int64_t(t.tv_sec) * 1000000 + (t.tv_nsec + 999) / 1000;
}

void SleepMicros(int64_t micros) {
  if (micros <= 0) return;
  SleepUntilMicros(MicrosNow() + micros);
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
    if (int64_t(ms) * 1000 >= FrameMicros)
      PresentPicture(now);
    else
      PresentIfDue(now);
  }
  for (;;) {
    now = MicrosNow();
    if (now >= deadline) break;
    // Wake for the next frame too: events, repeats and the picture go on
    // during a long wait. Not for a frame that falls just before the end,
    // though: the wait is over soon enough, and a wake-up costs more than
    // the picture gains by coming that much sooner.
    int64_t until = deadline;
    if (PictureOpen() && NextPresentAt() < deadline - FrameWakeSlackMicros) until = NextPresentAt();
    SleepUntilMicros(until);
    CheckInterrupt();
    if (PictureOpen() && until < deadline) {
      now = MicrosNow();
      PumpEvents(now);
      PresentIfDue(now);
    }
  }
  CheckInterrupt();
}

void PaceGamePass() {
  if (PaceSkipClock()) return;
  int64_t now = MicrosNow();
  int64_t sleep = PaceStep(now);
  if (sleep <= 0) return;
  // With a window the sleep is a wait for the next event, so a key ends it
  // at once and reaches the game without waiting out the lead.
  if (PictureOpen())
    WaitForEventUntil(now + sleep);
  else
    SleepUntilMicros(now + sleep);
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
