#include "platform/wait_loop.h"

#include <cmath>

#include "platform/backend.h"
#include "platform/game_inputs.h"
#include "platform/inactive_time.h"
#include "platform/interrupts.h"
#include "platform/machine.h"
#include "platform/pacing.h"
#include "platform/presents.h"
#include "platform/timer.h"
#include "platform/typematic.h"

namespace {

// A frame that falls this close before the end of a wait is not woken for:
// the wait is over soon enough, and a wake-up costs more than the picture
// gains by coming that much sooner.
constexpr int64_t FrameWakeSlackMicros = 2000;
// A signal does not wake every platform's sleep (SDL's X11 wait goes back to
// sleep after one), so a sleep looks for one at least this often: Ctrl+C on
// the terminal ends the game within a tenth of a second, and the menu's 30 ms
// waits and the title's 22 ms ones take one wake-up each. A game held, with
// nothing else to wake for, looks as often.
constexpr int64_t InterruptLookMicros = 100000;

// ---- The game's clock ----

InactiveTime Held;
double Scale = 1;
// The game's time is AnchorGame + Skipped + (unheld steady time - AnchorSteady)
// at the scale (1 when it is 0).
int64_t AnchorSteady = 0;
int64_t AnchorGame = 0;
int64_t Skipped = 0;  // the sleeps skipped at full speed

double Rate() { return Scale > 0 ? Scale : 1; }

int64_t Unheld(int64_t steady) { return GameTimeAt(Held, steady); }

// ---- The loop ----

int64_t LastPump = INT64_MIN / 2;
int64_t LastPaced = INT64_MIN;

void LookForInterrupt() {
  if (InterruptRequested()) TakeWayOut();
}

void PushKeyRepeats(int64_t steady) {
  uint8_t ascii = 0, scan = 0;
  for (int n = TypematicRepeatsDue(steady, ascii, scan); n > 0; --n) PushBiosKey(ascii, scan);
}

void Pump(int64_t steady) {
  LastPump = steady;
  BackendPump(steady);
  PushKeyRepeats(steady);
}

// The backend's sleep to the steady moment until; what came is taken, as a
// pump takes it. Only a sleep whose last millisecond the game's passes run
// off themselves is not exact: any other would spin through that
// millisecond, waking again and again too early.
void Sleep(int64_t until, bool exact) {
  BackendSleep(until, exact);
  const int64_t woken = BackendMicros();
  LastPump = woken;
  PushKeyRepeats(woken);
}

// A sleep of the game's own time (a wait, a paced pass): at full speed the
// time is skipped instead.
void SleepGameTime(int64_t until, bool exact) {
  if (Scale > 0 || IsInactive(Held)) {
    Sleep(until, exact);
    return;
  }
  const int64_t steady = BackendMicros();
  if (until > steady) Skipped += until - steady;
}

// What a sleep inside a wait to deadline (steady) must wake for besides
// events: a present the last one left for later, the keyboard's next
// repeat, and a look for an interrupt now and then.
int64_t WakeFor(int64_t now, int64_t deadline) {
  int64_t until = deadline < now + InterruptLookMicros ? deadline : now + InterruptLookMicros;
  if (PictureOpen() && NextPresentAt() < until && NextPresentAt() < deadline - FrameWakeSlackMicros &&
      PresentWaiting())
    until = NextPresentAt();
  if (TypematicNextAt() < until) until = TypematicNextAt();
  return until;
}

// A pass's look at the keys: the events once a frame, and the picture when
// it is due. While a key waits the game is about to act on it, so the
// picture waits for the pass after, which shows the key's effect.
void LookForKeys(int64_t steady) {
  if (steady - LastPump >= FrameMicros) {
    Pump(steady);
    LookForInterrupt();
  }
  if (PictureOpen() && !BiosKeyWaiting()) PresentIfDue(steady);
}

// The game is held: no wait or pass of it ends until it is let go. The
// platform's events are still taken (the window's return, its close, a
// controller plugged in), Ctrl+C is seen, and a picture uncovered meanwhile
// is drawn again.
void HoldWhileHeld() {
  while (IsInactive(Held)) {
    BackendSleep(BackendMicros() + InterruptLookMicros, false);
    LookForInterrupt();
    if (PresentWaiting()) PresentPicture(BackendMicros());
  }
}

}  // namespace

// ---- The game's clock ----

void HoldGame(bool hold, int64_t steady) {
  if (hold) {
    InactiveBegin(Held, steady);
    return;
  }
  if (!IsInactive(Held)) return;
  const int64_t before = Held.TakenOut;
  InactiveEnd(Held, steady);
  LogHeld(Held.TakenOut - before);
}

bool GameHeld() { return IsInactive(Held); }

int64_t HeldMicros(int64_t steady) { return steady - Unheld(steady); }

int64_t GameMicrosAt(int64_t steady) {
  const int64_t passed = Unheld(steady) - AnchorSteady;
  const int64_t scaled = Rate() == 1 ? passed : int64_t(double(passed) * Rate());
  return AnchorGame + Skipped + scaled;
}

int64_t SteadyMicrosAt(int64_t game) {
  if (IsInactive(Held)) return INT64_MAX;
  const int64_t passed = game - AnchorGame - Skipped;
  // Rounded up: the game's time has reached game at the moment given.
  const int64_t steady = Rate() == 1 ? passed : int64_t(std::ceil(double(passed) / Rate())) + 1;
  return AnchorSteady + steady + Held.TakenOut;
}

void SetTimeScale(double scale) {
  const int64_t steady = BackendMicros();
  AnchorGame = GameMicrosAt(steady);
  AnchorSteady = Unheld(steady);
  Skipped = 0;
  Scale = scale;
}

double TimeScale() { return Scale; }

void MachineSetTimeScale(double scale) { SetTimeScale(scale); }

void MachineSeeking(bool on) {
  HoldPresents(on);
  // The passes of the seek were not paced: the next is paced from now.
  if (!on) PaceReset();
}

int64_t LastPacedPassAt() { return LastPaced; }

// ---- The machine's answers (game_inputs.h) ----

void WaitMilliseconds(int ms) {
  LookForInterrupt();
  if (ms <= 0) return;
  // The deadline is taken first, so a present made inside the wait is part
  // of its length.
  int64_t steady = BackendMicros();
  const int64_t deadline = GameMicrosAt(steady) + int64_t(ms) * 1000;
  if (PictureOpen()) {
    Pump(steady);
    if (int64_t(ms) * 1000 >= FrameMicros)
      PresentPicture(steady);
    else
      PresentIfDue(steady);
  }
  for (;;) {
    HoldWhileHeld();
    steady = BackendMicros();
    if (GameMicrosAt(steady) >= deadline) break;
    const int64_t end = SteadyMicrosAt(deadline);
    const int64_t until = WakeFor(steady, end);
    SleepGameTime(until, true);
    LookForInterrupt();
    steady = BackendMicros();
    if (PictureOpen() && steady >= until && steady < end) {
      Pump(steady);
      PresentIfDue(steady);
    }
  }
  LookForInterrupt();
}

void MachinePaceGamePass() {
  HoldWhileHeld();
  if (PaceSkipClock()) return;
  const int64_t now = GameMicrosAt(BackendMicros());
  const int64_t sleep = PaceStep(now);
  if (sleep <= 0) return;
  // With a picture the sleep ends for a key, which so reaches the game
  // without waiting out the lead; what is left under a millisecond the
  // passes run off. The pace takes its deadline from the passes, not from
  // the sleep: a sleep that ends late is made up by the passes after it.
  SleepGameTime(SteadyMicrosAt(now + sleep), !PictureOpen());
}

int MachinePaceIdlePasses(int most) {
  if (most <= 0) return 0;
  if (!PictureOpen()) return IdlePassesOneByOne(most);
  HoldWhileHeld();
  LookForInterrupt();
  int64_t steady = BackendMicros();
  LastPaced = steady;
  int64_t now = GameMicrosAt(steady);
  // The passes end at these moments, one a pass from where the pace stands;
  // the wait ends with the last of them (PaceIdleRunOffMicros before it, the
  // rest counted as gone by), or at the one a key comes in.
  const int64_t end = PaceIdleFrom(now) + int64_t(most) * GamePassMicroseconds;
  // What each of those passes' KeyWaiting would do.
  LookForKeys(steady);
  while (!BiosKeyWaiting()) {
    if (end - now < PaceIdleRunOffMicros) {
      now = end;
      break;
    }
    const int64_t endSteady = SteadyMicrosAt(end);
    const int64_t until = WakeFor(steady, endSteady);
    SleepGameTime(until, until != endSteady);
    LookForInterrupt();
    HoldWhileHeld();
    steady = BackendMicros();
    now = GameMicrosAt(steady);
    // At their end the wait has taken what came, and the next pass looks
    // for keys and at the picture itself.
    if (end - now >= PaceIdleRunOffMicros) LookForKeys(steady);
  }
  return PaceIdleOver(now, most);
}

// Called once every game pass: the clock is looked at every time, the
// events only once a frame.
bool MachineKeyWaiting() {
  LookForInterrupt();
  LookForKeys(BackendMicros());
  return BiosKeyWaiting();
}

uint8_t MachineGetKey() {
  LookForInterrupt();
  if (!BiosKeyWaiting()) {
    int64_t steady = BackendMicros();
    Pump(steady);
    LookForInterrupt();
    // Every wait for a key shows the picture of that moment.
    PresentPicture(steady);
    while (!BiosKeyWaiting()) {
      Sleep(WakeFor(steady, steady + InterruptLookMicros), true);
      steady = BackendMicros();
      Pump(steady);
      LookForInterrupt();
      if (PictureOpen()) PresentIfDue(steady);
    }
  }
  ShowSoon();
  return TakeBiosKey();
}
