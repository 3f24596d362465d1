#include "platform/game_inputs.h"

#include <climits>

#include "platform/input_log.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "platform/random.h"
#include "platform/system.h"
#include "platform/timer.h"

namespace {

// As many events as the largest replay file holds (a key is 4 bytes of
// it): the recorder ends a game's replay at the tick before the log fills.
constexpr size_t MostEvents = size_t(1) << 17;
InputEvent Log[MostEvents];
size_t Logged = 0;
bool Logging = false;
bool Full = false;
bool HaveReading = false;
ClockReading LastReading{};

uint32_t Passes = 0;

// The playback: the events, where it stands in them, and the watcher's
// steering.
const InputEvent* Played = nullptr;
size_t PlayedCount = 0;
size_t Next = 0;
uint32_t PlayedSeed = 0;
uint32_t EndPass = 0;
bool Playing = false;
bool NoPicture = false;
// 1000 passes make one PC timer tick: the watcher's "." goes on by one.
constexpr uint32_t PassesPerTick = 1000;
ClockReading PlayedReading{};
// The watcher's speeds: 1, 2, 4, 8 times, and as fast as it goes (0).
constexpr double Speeds[] = {1, 2, 4, 8, 0};
constexpr int SpeedCount = int(sizeof Speeds / sizeof Speeds[0]);
int Speed = 0;
bool Paused = false;
uint32_t PauseAtPass = 0;  // a tick on while paused: paused again here
// A seek: the game is played again from its start, with nothing shown and
// no waits, up to SeekPass, and paused there. The watcher's keys are left
// in the buffer meanwhile and dropped when it lands.
bool Seeking = false;
uint32_t SeekPass = 0;
// A seek asked for from outside the key buffer (the page's timeline),
// taken at the next look at the watcher's keys.
bool SeekAsked = false;
long AskedTick = 0;
// PgUp and PgDn: ten seconds of 55 ms ticks.
constexpr long SeekStepTicks = 182;
// What the machine was last told of where the playback stands.
long ShownTick = -1;
bool ShownPaused = false;

void Append(const InputEvent& e) {
  if (!Logging) return;
  if (Logged == MostEvents) {
    Full = true;
    return;
  }
  Log[Logged++] = e;
}

// The game reads only the seconds of the time of day (its clocks follow
// them): a reading is logged when they change, and played back until the
// next, hundredths and all.
bool SameSecond(const ClockReading& a, const ClockReading& b) {
  return a.Hours == b.Hours && a.Minutes == b.Minutes && a.Seconds == b.Seconds;
}

[[noreturn]] void Stop(PlaybackEnd why) {
  Playing = false;
#if defined(__cpp_exceptions)
  throw PlaybackStop{why};
#else
  (void)why;
  EndProgram(0);
#endif
}

// The timer tick the game has come to: tick N comes in the last of its
// thousand passes, N * 1000 - 1.
long TickNow() { return long((Passes + 1) / PassesPerTick); }

[[noreturn]] void Seek(long tick) {
  SeekAsked = false;
  AskedTick = tick;
  Stop(PlaybackEnd::Seek);
}

// The watcher's keys, which never reach the game while it plays back.
void Steer(uint8_t key, uint8_t scan) {
  if (key == KeyEsc) Stop(PlaybackEnd::Left);
  if (key == ' ') Paused = !Paused;
  if (key == '.' && Paused) {
    Paused = false;
    PauseAtPass = uint32_t(TickNow() + 1) * PassesPerTick - 1;
  }
  if (key == ',' && Paused) Seek(TickNow() - 1);
  if (key != 0) return;
  if (scan == ScanRight || scan == ScanLeft) {
    Speed = scan == ScanRight ? (Speed + 1 < SpeedCount ? Speed + 1 : Speed) : (Speed > 0 ? Speed - 1 : 0);
    MachineSetTimeScale(Speeds[Speed]);
  }
  if (scan == ScanPageUp) Seek(TickNow() - SeekStepTicks);
  if (scan == ScanPageDown) Seek(TickNow() + SeekStepTicks);
  if (scan == ScanHome) Seek(0);
  // The replay's player clamps it to the last tick.
  if (scan == ScanEnd) Seek(LONG_MAX);
}

// The seek has come to its pass: the watcher sees it whole, paused, and the
// game's time goes on from here at the speed chosen.
void Land() {
  Seeking = false;
  ClearBiosKeys();
  if (!NoPicture) MachineSetTimeScale(Speeds[Speed]);
  MachineSeeking(false);
  Paused = true;
  PauseAtPass = 0;
}

// The machine told where the playback stands, when that has changed.
void ShowWhereItStands() {
  const long tick = TickNow();
  if (tick == ShownTick && Paused == ShownPaused) return;
  ShownTick = tick;
  ShownPaused = Paused;
  MachinePlaybackShown(tick, long((EndPass + 1) / PassesPerTick), Paused);
}

// Takes the watcher's keys out of the buffer; while paused, waits for them.
void TakeWatcherKeys() {
  if (Seeking) {
    if (Passes < SeekPass) return;
    Land();
  }
  if (SeekAsked) Seek(AskedTick);
  if (PauseAtPass && Passes >= PauseAtPass) {
    PauseAtPass = 0;
    Paused = true;
  }
  for (;;) {
    while (BiosKeyWaiting()) {
      const uint8_t key = TakeBiosKey();
      Steer(key, key == 0 && BiosKeyWaiting() ? TakeBiosKey() : 0);
    }
    ShowWhereItStands();
    if (!Paused) return;
    // A wait for the next key shows the picture and takes the window's news.
    const uint8_t key = MachineGetKey();
    Steer(key, key == 0 ? MachineGetKey() : 0);
    if (SeekAsked) Seek(AskedTick);
  }
}

// The pass the next recorded key was taken at; none after the end.
uint32_t NextKeyPass() {
  for (size_t i = Next; i < PlayedCount; ++i)
    if (Played[i].Kind == InputKey) return Played[i].Pass;
  return UINT32_MAX;
}

// The recorded clock readings up to this pass.
void CatchUpClock() {
  while (Next < PlayedCount && Played[Next].Pass <= Passes && Played[Next].Kind != InputKey) {
    if (Played[Next].Kind == InputClock) PlayedReading = Played[Next].Clock;
    ++Next;
  }
}

void CheckEnd() {
  if (Passes > EndPass) Stop(PlaybackEnd::RanOut);
}

}  // namespace

// ---- platform.h ----

bool KeyWaiting() {
  // A seek does not look at the machine until it lands.
  const bool machine = Playing && Seeking ? false : MachineKeyWaiting();
  if (!Playing) return machine;
  TakeWatcherKeys();
  CatchUpClock();
  return NextKeyPass() <= Passes;
}

uint8_t GetKey() {
  if (!Playing) {
    const uint8_t key = MachineGetKey();
    InputEvent e;
    e.Pass = Passes;
    e.Kind = InputKey;
    e.Code = key;
    Append(e);
    return key;
  }
  if (!Seeking) MachineKeyWaiting();
  TakeWatcherKeys();
  CatchUpClock();
  // A key the game asks for that the recording does not hold: the game has
  // gone another way, or the recording ends here.
  if (Next >= PlayedCount || Played[Next].Kind != InputKey || Played[Next].Pass > Passes) Stop(PlaybackEnd::RanOut);
  return Played[Next++].Code;
}

ClockReading ReadClock() {
  if (Playing) {
    CatchUpClock();
    return PlayedReading;
  }
  const ClockReading reading = MachineReadClock();
  if (!HaveReading || !SameSecond(reading, LastReading)) {
    HaveReading = true;
    LastReading = reading;
    InputEvent e;
    e.Pass = Passes;
    e.Kind = InputClock;
    e.Clock = reading;
    Append(e);
  }
  return reading;
}

void SeedRandomFromClock() {
  if (Playing)
    SetRandomSeed(PlayedSeed);
  else
    MachineSeedRandomFromClock();
}

void PaceGamePass() {
  if (!(Playing && (NoPicture || Seeking))) MachinePaceGamePass();
  ++Passes;
  if (Playing) CheckEnd();
}

int PaceIdlePasses(int most) {
  if (!Playing) {
    const int passes = MachinePaceIdlePasses(most);
    Passes += uint32_t(passes);
    return passes;
  }
  // Played back, the idle passes end where the recording took its next key,
  // however the watcher's keys cut the waits short.
  const uint32_t key = NextKeyPass();
  const uint32_t left = key > Passes + 1 ? key - Passes - 1 : 0;
  const int want = most < 0 ? 0 : (uint32_t(most) < left ? most : int(left));
  int done = 0;
  while (done < want) {
    done += NoPicture || Seeking ? want - done : MachinePaceIdlePasses(want - done);
    TakeWatcherKeys();
  }
  Passes += uint32_t(done);
  CheckEnd();
  return done;
}

uint32_t RandomState() { return CurrentRandomSeed(); }

void StartInputLog() {
  Logged = 0;
  Full = false;
  Logging = true;
  HaveReading = false;
  Passes = 0;
}

void StopInputLog() { Logging = false; }

const InputEvent* InputLogEvents(size_t& count) {
  count = Logged;
  return Log;
}

bool InputLogFull() { return Full; }

uint32_t GamePasses() { return Passes; }

void StartPlayback(const InputEvent* events, size_t count, uint32_t seed, uint32_t endPass) {
  Logging = false;
  Played = events;
  PlayedCount = count;
  Next = 0;
  PlayedSeed = seed;
  EndPass = endPass;
  PlayedReading = ClockReading{};
  Passes = 0;
  Paused = false;
  PauseAtPass = 0;
  Playing = true;
  CatchUpClock();
}

void PausePlaybackAt(uint32_t pass) { PauseAtPass = pass; }

void SeekPlaybackTo(uint32_t pass) {
  Seeking = true;
  SeekPass = pass;
  SeekAsked = false;
  Paused = false;
  PauseAtPass = 0;
  MachineSetTimeScale(0);
  MachineSeeking(true);
}

long PlaybackSeekTick() { return AskedTick; }

void AskPlaybackSeek(long tick) {
  if (!Playing) return;
  SeekAsked = true;
  AskedTick = tick;
}

void StopPlayback() {
  Playing = false;
  SeekAsked = false;
  ShownTick = -1;
  MachinePlaybackShown(-1, 0, false);
  // A seek the game ended before: what it came to is shown.
  const bool seeking = Seeking;
  if (Seeking) {
    Seeking = false;
    MachineSeeking(false);
  }
  // The next game, or the program's last picture, at the game's own pace.
  if ((Speed != 0 || seeking) && !NoPicture) MachineSetTimeScale(1);
  Speed = 0;
}

bool PlaybackOn() { return Playing; }

void PlayWithoutPicture() {
  NoPicture = true;
  MachineWithoutPicture();
  MachineSetTimeScale(0);
}

// ---- game_inputs.h ----

void LogHeld(int64_t heldMicros) {
  InputEvent e;
  e.Pass = Passes;
  e.Kind = InputHeld;
  e.HeldMs = uint32_t(heldMicros / 1000);
  Append(e);
}

void ResetGameInputs() {
  Logging = false;
  Logged = 0;
  Full = false;
  HaveReading = false;
  Passes = 0;
  Playing = false;
  NoPicture = false;
  Speed = 0;
  Paused = false;
  PauseAtPass = 0;
  Seeking = false;
  SeekAsked = false;
}
