// The clock through the C++ library alone: std::chrono's steady clock for
// waits and the system clock for the time of day.
#include "platform/sdl/sdl_clock.h"

#include <chrono>
#include <ctime>
#include <thread>

#include "platform/machine.h"
#include "platform/platform.h"
#include "platform/sdl/sdl_inactive.h"

namespace {

using Steady = std::chrono::steady_clock;

int64_t SteadyRoundedUp() {
  const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(Steady::now().time_since_epoch()).count();
  return (ns + 999) / 1000;
}

}  // namespace

int64_t SteadyMicros() {
  return std::chrono::duration_cast<std::chrono::microseconds>(Steady::now().time_since_epoch()).count();
}

int64_t ClockMicros() { return HeldGameTime(SteadyRoundedUp()); }

void ClockSleepUntil(int64_t until) {
  // The sleep is on the steady clock: the game's own stands still while
  // it is held, and nothing in a sleep could let it go again. sleep_for may
  // wake early on some systems' timers; the loop makes sure of the end.
  const int64_t left = until - ClockMicros();
  if (left <= 0) return;
  const int64_t end = SteadyRoundedUp() + left;
  for (int64_t now = SteadyRoundedUp(); now < end; now = SteadyRoundedUp())
    std::this_thread::sleep_for(std::chrono::microseconds(end - now));
}

ClockReading ReadClock() {
  // The time the game was held is left out, so its clocks lose nothing.
  const auto now = std::chrono::system_clock::now() - std::chrono::microseconds(HeldMicros(SteadyMicros()));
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
