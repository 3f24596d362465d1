// A machine of its own for the shared waits (platform/wait_loop.h): a
// virtual steady clock that only the sleeps move, keys that come at given
// moments, sleeps that end late or early as a real system's do, and a record
// of every present. Nothing of a real machine is touched.
#pragma once

#include <cstdint>
#include <vector>

struct FakePresent {
  int64_t At;  // the steady clock when the picture was drawn
  int Rows;
  bool All;
};

// Back to a fresh machine at steady time start: no keys, no hold, the
// picture closed, every sleep on time, no presents recorded, the time scale 1.
void FakeReset(int64_t start);
void FakeOpenPicture(bool open);
// A sleep that does not end early ends this much after its moment (as a
// system's timer wakes a little late); 0..999.
void FakeSetLateness(int64_t micros);
// The platform's sleeps count whole milliseconds, as SDL's do: one that
// need not be exact leaves the part of a millisecond over (on by default).
void FakeSetWholeMilliseconds(bool whole);
// A key (its ASCII code, 0 for an extended key, and scan code) comes at a
// steady moment: a sleep reaching past it ends there.
void FakeQueueKey(int64_t at, uint8_t ascii, uint8_t scan);
// The platform holds the game from one steady moment to another, as a
// window put away does.
void FakeQueueHold(int64_t from, int64_t to);

int64_t FakeNow();
// The time passed with nothing asked of the clock: the machine's own work.
void FakeAdvance(int64_t micros);
int FakeSleeps();
const std::vector<FakePresent>& FakePresents();
