// Time in the page: the steady clock, sleeps and the time of day. A sleep
// gives the page back to the browser (-sASYNCIFY), so the picture, the keys
// and the sound go on during it (page/library-clock.js).
#include "platform/web/web_clock.h"

#include <emscripten.h>

#include <ctime>
#include <sys/time.h>

#include "platform/game_inputs.h"
#include "platform/machine.h"
#include "platform/replay_keeping.h"
#include "platform/timer.h"
#include "platform/wait_loop.h"

// The sleep itself (page/library-clock.js): until a moment in the page's
// milliseconds, 1 when a key ended it.
extern "C" int SleepInPage(double until, int precise);

namespace {

// clang-format off
EM_JS(void, WakeInPage, (), {
  if (Module.blockwellWake) Module.blockwellWake();
});
// clang-format on

// For the browser tests alone: a seed the page was given before it loaded
// (window.blockwellTestSeed), so that a game can be played again exactly.
// -1 for none, as for every player.
// clang-format off
EM_JS(double, TestSeed, (), {
  const seed = window.blockwellTestSeed;
  return Number.isInteger(seed) && seed >= 0 && seed <= 4294967295 ? seed : -1;
});
// clang-format on

}  // namespace

// For the browser tests: the game's time, and the time of day the game
// reads in hundredths of a second, both of which stand still while the
// game is held.
extern "C" EMSCRIPTEN_KEEPALIVE double blockwell_test_game_micros() { return double(GameMicrosAt(MicrosNow())); }
extern "C" EMSCRIPTEN_KEEPALIVE int blockwell_test_clock() {
  const ClockReading c = ReadClock();
  return ((c.Hours * 60 + c.Minutes) * 60 + c.Seconds) * 100 + c.Hundredths;
}

int64_t MicrosNow() {
  // Rounded up, so that a deadline taken from it is never early.
  double ms = emscripten_get_now();
  int64_t micros = int64_t(ms * 1000.0);
  return double(micros) < ms * 1000.0 ? micros + 1 : micros;
}

bool SleepUntilOrWoken(int64_t until, bool precise) {
  return SleepInPage(double(until) / 1000.0, precise ? 1 : 0) != 0;
}

void WakeFromSleep() { WakeInPage(); }

ClockReading MachineReadClock() {
  timeval now{};
  gettimeofday(&now, nullptr);
  // The time the game was held is left out, so its clocks lose nothing.
  const int64_t micros = int64_t(now.tv_sec) * 1000000 + now.tv_usec - HeldMicros(MicrosNow());
  tm local{};
  time_t seconds = time_t(micros / 1000000);
  localtime_r(&seconds, &local);
  return ClockReading{uint8_t(local.tm_hour), uint8_t(local.tm_min), uint8_t(local.tm_sec),
                      uint8_t(micros % 1000000 / 10000)};
}

void MachineSeedRandomFromClock() {
  double seed = TestSeed();
  if (seed >= 0) {
    SetRandomSeed(uint32_t(seed));
    return;
  }
  ClockReading c = MachineReadClock();
  SetRandomSeed(((uint32_t(c.Hours) * 60 + c.Minutes) * 60 + c.Seconds) * 100 + c.Hundredths);
}

DateTime LocalDateTime() {
  const time_t now = time(nullptr);
  tm local{};
  localtime_r(&now, &local);
  return DateTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}
