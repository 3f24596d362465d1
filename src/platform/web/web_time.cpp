// Time in the page: the steady clock, sleeps and the time of day, for the
// shared waits (platform/backend.h). A sleep gives the page back to the
// browser (-sASYNCIFY), so the picture, the keys and the sound go on during
// it.
#include <emscripten.h>

#include <ctime>
#include <sys/time.h>

#include "platform/backend.h"
#include "platform/game_inputs.h"
#include "platform/machine.h"
#include "platform/replay_keeping.h"
#include "platform/timer.h"
#include "platform/wait_loop.h"
#include "platform/web/web_machine.h"

namespace {

// A sleep gives the page back to the browser until a moment: keys, the
// sound and the browser's own work go on meanwhile, and a key ends it from
// its handler (which is program code itself: that wake comes just after
// the handler). The sleep unwinds the program's stack and wakes it straight
// from the timer, the turn or the key that ends it, without a promise's
// steps between. It returns 1 when a key ended it.
//
// A precise sleep sleeps on timers until less than a millisecond and a half
// is left, then gives the browser one turn of a message channel for what it
// has waiting (a picture's frame, the sound's messages), and spends the rest
// watching the clock. A timer's delay is whole milliseconds, so it ends with
// half a millisecond to one and a half left: room for a timer that comes
// late, which on a busy machine one in a hundred does by half a millisecond
// or more. The watch holds this thread, but ends on time where a turn could
// come late behind the browser's own work. A precise sleep always ends in
// such a turn, so the next timer is not held back: browsers hold a timer set
// from within timers, five deep, to 4 ms at least. Any other sleep uses
// timers alone and may end up to a millisecond early.
// clang-format off
EM_JS(int, SleepInPage, (double until, int precise), {
  if (!Module.blockwellTurn) {
    const channel = new MessageChannel();
    const waiting = [];
    channel.port1.onmessage = () => {
      const next = waiting.shift();
      if (next) next();
    };
    Module.blockwellTurn = (next) => {
      waiting.push(next);
      channel.port2.postMessage(0);
    };
  }
  return Asyncify.handleSleep((wakeUp) => {
    let done = false;
    const finish = (byKey) => {
      if (done) return;
      done = true;
      Module.blockwellWake = null;
      wakeUp(byKey);
    };
    Module.blockwellWake = () => queueMicrotask(() => finish(1));
    const watch = () => {
      while (performance.now() < until) {}
      finish(0);
    };
    const step = () => {
      if (done) return;
      const left = until - performance.now();
      if (!precise) {
        if (left <= 1)
          finish(0);
        else
          setTimeout(step, left);
      } else if (left >= 1.5) {
        setTimeout(step, left - 0.5);
      } else {
        Module.blockwellTurn(watch);
      }
    };
    step();
  });
});
// clang-format on

// For the browser tests alone: a seed the page was given before it loaded
// (window.blockwellTestSeed), so that a game can be played again exactly.
// -1 for none, as for every player.
// clang-format off
EM_JS(void, WakeInPage, (), {
  if (Module.blockwellWake) Module.blockwellWake();
});
// clang-format on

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

int64_t BackendMicros() { return MicrosNow(); }

void WakeFromSleep() { WakeInPage(); }

// The sound is fed at least every AudioFeedMicros on the way. What ends
// the sleep is what comes during it: a key already waiting is the caller's
// to take (while the game is held, the sleep must give the page back to the
// browser all the same, or the page's return would never be heard).
bool BackendSleep(int64_t until, bool exact) {
  for (;;) {
    const int64_t now = MicrosNow();
    if (now >= until) return false;
    const bool last = until - now <= AudioFeedMicros;
    const int64_t due = last ? until : now + AudioFeedMicros;
    const bool came = SleepInPage(double(due) / 1000.0, last && exact) != 0;
    HoldLateWake(due, MicrosNow());
    FeedAudio();
    KeepScreenAwake(MicrosNow());
    if (came || last) return came;
  }
}

void BackendPump(int64_t now) {
  FeedAudio();
  KeepScreenAwake(now);
}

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
