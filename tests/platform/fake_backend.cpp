/*
 * Runs the shared wait code against virtual time, so a test of minutes takes no real ones. Queue
 * holds keys and holds in order of their moments, BackendSleep moves the clock to its end or to
 * the next of them, and HappenDue hands over what has come due. All state is file-wide and
 * outlasts a test, so FakeReset has to come before each scenario.
 */
#include "fake_backend.h"

#include <algorithm>

#include "platform/backend.h"
#include "platform/files.h"
#include "platform/interrupts.h"
#include "platform/machine.h"
#include "platform/system.h"
#include "platform/timer.h"
#include "platform/wait_loop.h"

namespace {

struct Happening {
  int64_t At;
  enum { Key, HoldFrom, HoldTo } Kind;
  uint8_t Ascii, Scan;
};

int64_t Now = 0;
int64_t Lateness = 0;
bool WholeMilliseconds = true;
bool Open = false;
int Sleeps = 0;
std::vector<Happening> Coming;  // in time order
std::vector<FakePresent> Presents;

void Queue(Happening h) {
  // Equal moments keep the order they were queued in, so a hold from 500 to 500 still begins
  // before it ends.
  Coming.insert(std::upper_bound(Coming.begin(), Coming.end(), h,
                                 [](const Happening& a, const Happening& b) { return a.At < b.At; }),
                h);
}

// Everything due by now happens; true when something did.
bool HappenDue() {
  bool any = false;
  while (!Coming.empty() && Coming.front().At <= Now) {
    const Happening h = Coming.front();
    // Taken out before it acts, so a call that led back here would not play it twice.
    Coming.erase(Coming.begin());
    if (h.Kind == Happening::Key) PushBiosKey(h.Ascii, h.Scan);
    // The hold gets its own moment, not Now, which FakeAdvance may have carried well past it.
    if (h.Kind == Happening::HoldFrom) HoldGame(true, h.At);
    if (h.Kind == Happening::HoldTo) HoldGame(false, h.At);
    any = true;
  }
  return any;
}

}  // namespace

void FakeReset(int64_t start) {
  Now = start;
  Lateness = 0;
  WholeMilliseconds = true;
  Open = false;
  Sleeps = 0;
  Coming.clear();
  Presents.clear();
  ClearBiosKeys();
  SetTimeScale(1);
}

void FakeOpenPicture(bool open) { Open = open; }
void FakeSetLateness(int64_t micros) { Lateness = micros; }
void FakeSetWholeMilliseconds(bool whole) { WholeMilliseconds = whole; }
void FakeQueueKey(int64_t at, uint8_t ascii, uint8_t scan) { Queue({at, Happening::Key, ascii, scan}); }
void FakeQueueHold(int64_t from, int64_t to) {
  Queue({from, Happening::HoldFrom, 0, 0});
  Queue({to, Happening::HoldTo, 0, 0});
}
int64_t FakeNow() { return Now; }
void FakeAdvance(int64_t micros) { Now += micros; }
int FakeSleeps() { return Sleeps; }
const std::vector<FakePresent>& FakePresents() { return Presents; }

// ---- backend.h ----

int64_t BackendMicros() { return Now; }

bool BackendSleep(int64_t until, bool exact) {
  ++Sleeps;
  if (HappenDue()) return true;
  int64_t end = until;
  // From 0 to 2500 such a sleep ends at 2000; the next one, with 500 left, would end at once and
  // so costs 20.
  if (!exact && WholeMilliseconds) end = Now + (until - Now) / 1000 * 1000;
  if (end > Now) end += Lateness;
  // A sleep that ends at once still costs the call: a loop of them spins
  // through the time they leave, and counts its sleeps.
  if (end <= Now) end = Now + 20;
  // Lateness is already in the end, so a key in the late part cuts the sleep short too; one
  // exactly at the end is left to the last line.
  if (!Coming.empty() && Coming.front().At < end) {
    Now = std::max(Now, Coming.front().At);
    HappenDue();
    return true;
  }
  Now = std::max(Now, end);
  return HappenDue();
}

void BackendPump(int64_t) { HappenDue(); }

bool PictureOpen() { return Open; }
uint32_t BackendColour(uint8_t r, uint8_t g, uint8_t b) { return uint32_t(r) << 16 | uint32_t(g) << 8 | b; }
bool BackendPictureStale() { return false; }
void BackendDrawPicture(const ChangedRows& changed, const uint32_t*, bool all) {
  Presents.push_back({Now, changed.Count, all});
}

// ---- what the shared objects ask of the rest of a platform ----

ClockReading MachineReadClock() { return ClockReading{12, 0, uint8_t(Now / 1000000 % 60), 0}; }
void MachineSeedRandomFromClock() { SetRandomSeed(uint32_t(Now)); }
void MachineWithoutPicture() {}
void MachinePlaybackShown(long, long, bool) {}

void CatchInterrupts() {}
bool InterruptRequested() { return false; }
void RequestInterrupt() {}
// Thrown as an int: control leaves the caller as at a real exit, and a test can catch the code.
void EndProgram(int code) { throw code; }
void ShowErrorMessage(const char*, const char*) {}
const char* BlankTableHint() { return ""; }
