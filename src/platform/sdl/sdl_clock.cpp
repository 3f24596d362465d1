// The clock through the C++ library alone: std::chrono's steady clock for
// waits and the system clock for the time of day.
#include "platform/sdl/sdl_clock.h"

#include <chrono>
#include <ctime>
#include <thread>

#include "platform/machine.h"
#include "platform/platform.h"

namespace {

using Steady = std::chrono::steady_clock;

}  // namespace

int64_t SteadyMicros() {
  return std::chrono::duration_cast<std::chrono::microseconds>(Steady::now().time_since_epoch()).count();
}

int64_t ClockMicros() {
  const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(Steady::now().time_since_epoch()).count();
  return (ns + 999) / 1000;
}

void ClockSleepUntil(int64_t until) {
  // sleep_until may wake early on some systems' timers; the loop makes
  // sure of the deadline on ClockMicros' own terms.
  for (int64_t now = ClockMicros(); now < until; now = ClockMicros())
    std::this_thread::sleep_for(std::chrono::microseconds(until - now));
}

ClockReading ReadClock() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  const auto sinceSecond = now - std::chrono::system_clock::from_time_t(seconds);
  const auto hundredths = std::chrono::duration_cast<std::chrono::milliseconds>(sinceSecond).count() / 10;
  // Only the main thread reads the time of day, so localtime's shared
  // result is safe here.
  const std::tm* local = std::localtime(&seconds);
  if (!local) return ClockReading{0, 0, 0, 0};
  return ClockReading{uint8_t(local->tm_hour), uint8_t(local->tm_min), uint8_t(local->tm_sec),
                      uint8_t(hundredths < 0    ? 0
                              : hundredths > 99 ? 99
                                                : hundredths)};
}

void SeedRandomFromClock() {
  ClockReading c = ReadClock();
  SetRandomSeed(((uint32_t(c.Hours) * 60 + c.Minutes) * 60 + c.Seconds) * 100 + c.Hundredths);
}
