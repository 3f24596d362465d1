// The clock through the C++ library alone: std::chrono's steady clock for
// waits and the system clock for the time of day.
#include "platform/sdl/sdl_clock.h"

#include <chrono>
#include <ctime>
#include <thread>

#include "platform/game_inputs.h"
#include "platform/machine.h"
#include "platform/replay_keeping.h"
#include "platform/timer.h"
#include "platform/wait_loop.h"

namespace {

using Steady = std::chrono::steady_clock;

// The hour, minute and second of a moment of the system clock.
struct LocalTime {
  bool Taken = false;  // Of is a moment asked about
  std::time_t Of = 0;
  bool Known = false;
  uint8_t Hours = 0, Minutes = 0, Seconds = 0;
};

// They change only when the whole second does, and localtime looks at the
// system's time zone file on every call: the game reads the time of day on
// every timer tick, so it is asked once a second. Only the main thread
// reads the time of day, so neither the kept answer nor localtime's shared
// result needs a lock.
LocalTime LocalTimeOf(std::time_t seconds) {
  static LocalTime kept;
  if (kept.Taken && kept.Of == seconds) return kept;
  kept = LocalTime{};
  kept.Taken = true;
  kept.Of = seconds;
  if (const std::tm* local = std::localtime(&seconds)) {
    kept.Known = true;
    kept.Hours = uint8_t(local->tm_hour);
    kept.Minutes = uint8_t(local->tm_min);
    kept.Seconds = uint8_t(local->tm_sec);
  }
  return kept;
}

int64_t SteadyRoundedUp() {
  const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(Steady::now().time_since_epoch()).count();
  return (ns + 999) / 1000;
}

}  // namespace

int64_t SteadyMicros() {
  return std::chrono::duration_cast<std::chrono::microseconds>(Steady::now().time_since_epoch()).count();
}

int64_t ClockMicros() { return SteadyRoundedUp(); }

void ClockSleepUntil(int64_t until) {
  // sleep_for may wake early on some systems' timers; the loop makes sure
  // of the end.
  for (int64_t now = SteadyRoundedUp(); now < until; now = SteadyRoundedUp())
    std::this_thread::sleep_for(std::chrono::microseconds(until - now));
}

ClockReading MachineReadClock() {
  // The time the game was held is left out, so its clocks lose nothing.
  const auto now = std::chrono::system_clock::now() - std::chrono::microseconds(HeldMicros(ClockMicros()));
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  const auto sinceSecond = now - std::chrono::system_clock::from_time_t(seconds);
  const auto hundredths = std::chrono::duration_cast<std::chrono::milliseconds>(sinceSecond).count() / 10;
  const LocalTime local = LocalTimeOf(seconds);
  if (!local.Known) return ClockReading{0, 0, 0, 0};
  return ClockReading{local.Hours, local.Minutes, local.Seconds,
                      uint8_t(hundredths < 0    ? 0
                              : hundredths > 99 ? 99
                                                : hundredths)};
}

void MachineSeedRandomFromClock() {
  ClockReading c = MachineReadClock();
  SetRandomSeed(((uint32_t(c.Hours) * 60 + c.Minutes) * 60 + c.Seconds) * 100 + c.Hundredths);
}

DateTime LocalDateTime() {
  const std::time_t now = std::time(nullptr);
  DateTime d{2000, 1, 1, 0, 0, 0};
  if (const std::tm* local = std::localtime(&now))
    d = DateTime{local->tm_year + 1900, local->tm_mon + 1, local->tm_mday, local->tm_hour, local->tm_min, local->tm_sec};
  return d;
}
