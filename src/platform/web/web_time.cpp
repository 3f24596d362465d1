// Time in the page: the steady clock, waits to a deadline, the pace of the
// game loop and the time of day. A wait gives the page back to the browser
// (-sASYNCIFY), so the picture, the keys and the sound go on during it.
#include <emscripten.h>

#include <ctime>
#include <sys/time.h>

#include "platform/machine.h"
#include "platform/pacing.h"
#include "platform/platform.h"
#include "platform/typematic.h"
#include "platform/web/web_machine.h"

namespace {

// A frame that would come this little before the end of a wait is left to
// the end: waking costs more than the picture gains.
constexpr int64_t FrameWakeSlackMicros = 2000;

// A precise wait sleeps on timers until less than a millisecond and a half
// is left, then gives the browser one turn of a message channel for what it
// has waiting (a picture's frame, the sound's messages), and spends the
// rest watching the clock. A timer's delay is whole milliseconds, so it
// ends with half a millisecond to one and a half left: room for a timer
// that comes late, which on a busy machine one in a hundred does by half a
// millisecond or more. The watch holds this thread, as the turns after
// turns that took its place did, but ends on time where a turn could come
// late behind the browser's own work. A precise wait always ends in such a
// turn, so the next timer is not held back: browsers hold a timer set from
// within timers, five deep, to 4 ms at least. A wait for a key uses timers
// alone and ends early on a key.
// The sleep unwinds the program's stack and wakes it straight from the
// timer or the turn that ends it, without a promise's steps between. A key
// ends it from the key's handler, which is program code itself: that wake
// comes just after the handler.
// clang-format off
EM_JS(void, SleepInPage, (double until, int wakeOnKey), {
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
    const finish = () => {
      if (done) return;
      done = true;
      Module.blockwellWake = null;
      wakeUp();
    };
    if (wakeOnKey) Module.blockwellWake = () => queueMicrotask(finish);
    const watch = () => {
      while (performance.now() < until) {}
      finish();
    };
    const step = () => {
      if (done) return;
      const left = until - performance.now();
      if (wakeOnKey) {
        if (left <= 1)
          finish();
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
EM_JS(double, TestSeed, (), {
  const seed = window.blockwellTestSeed;
  return Number.isInteger(seed) && seed >= 0 && seed <= 4294967295 ? seed : -1;
});
// clang-format on

}  // namespace

int64_t MicrosNow() {
  // Rounded up, so that a deadline taken from it is never early.
  double ms = emscripten_get_now();
  int64_t micros = int64_t(ms * 1000.0);
  return double(micros) < ms * 1000.0 ? micros + 1 : micros;
}

void SleepUntilExact(int64_t until) {
  if (until <= MicrosNow()) return;
  SleepInPage(double(until) / 1000.0, 0);
}

void SleepUntilKey(int64_t until) {
  if (until <= MicrosNow() || BiosKeyWaiting()) return;
  SleepInPage(double(until) / 1000.0, 1);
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
    // Wake for the sound during a long wait, and for the next frame when
    // something is still to be shown.
    int64_t until = deadline;
    int64_t wake = now + AudioFeedMicros;
    if (PictureOpen() && NextPresentAt() < wake && PresentWaiting()) wake = NextPresentAt();
    if (wake < deadline - FrameWakeSlackMicros) until = wake;
    SleepUntilExact(until);
    CheckInterrupt();
    if (until < deadline) {
      now = MicrosNow();
      PumpEvents(now);
      if (PictureOpen()) PresentIfDue(now);
    }
  }
  CheckInterrupt();
}

void PaceGamePass() {
  if (PaceSkipClock()) return;
  int64_t now = MicrosNow();
  int64_t sleep = PaceStep(now);
  if (sleep <= 0) return;
  // The pace takes its deadline from the passes, not from the sleep: a
  // sleep that ends late is made up by the passes after it. So a timer does,
  // and a key ends the sleep at once.
  SleepUntilKey(now + sleep);
  now = MicrosNow();
  PumpEvents(now);
}

int PaceIdlePasses(int most) {
  if (most <= 0) return 0;
  if (!PictureOpen()) return IdlePassesOneByOne(most);
  CheckInterrupt();
  int64_t now = MicrosNow();
  // The passes end at these moments, one a pass from where the pace stands;
  // the wait ends with the last of them, or at the one a key comes in. The
  // last PaceIdleRunOffMicros the passes run off one by one.
  const int64_t end = PaceIdleFrom(now) + int64_t(most) * GamePassMicroseconds;
  while (end - now >= PaceIdleRunOffMicros) {
    // What each of those passes' KeyWaiting would do.
    PumpEvents(now);
    CheckInterrupt();
    if (BiosKeyWaiting()) break;
    PresentIfDue(now);
    int64_t until = end;
    if (NextPresentAt() < end - FrameWakeSlackMicros && PresentWaiting()) until = NextPresentAt();
    if (TypematicNextAt() < until) until = TypematicNextAt();
    if (now + AudioFeedMicros < until) until = now + AudioFeedMicros;
    if (until < now + 1000) until = now + 1000;
    SleepUntilKey(until);
    CheckInterrupt();
    now = MicrosNow();
  }
  return PaceIdleOver(now, most);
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
  double seed = TestSeed();
  if (seed >= 0) {
    SetRandomSeed(uint32_t(seed));
    return;
  }
  ClockReading c = ReadClock();
  SetRandomSeed(((uint32_t(c.Hours) * 60 + c.Minutes) * 60 + c.Seconds) * 100 + c.Hundredths);
}
