/*
 * A press sets the delay, the first code after it arms the repeat, and polling hands out due
 * repeats; release or stop disarms.
 */
#include "platform/typematic.h"

namespace {

int HeldScancode = -1;
bool HeldHasCode = false;
uint8_t HeldAscii = 0;
uint8_t HeldScan = 0;
int64_t NextRepeat = 0;

}  // namespace

void TypematicPress(int scancode, int64_t now) {
  HeldScancode = scancode;
  HeldHasCode = false;
  NextRepeat = now + TypematicDelayMicros;
}

void TypematicSetCode(uint8_t ascii, uint8_t scan) {
  if (HeldScancode < 0 || HeldHasCode) return;
  HeldHasCode = true;
  HeldAscii = ascii;
  HeldScan = scan;
}

void TypematicRelease(int scancode) {
  // Releasing an earlier key leaves the newer one repeating.
  if (scancode == HeldScancode) TypematicStop();
}

void TypematicStop() {
  HeldScancode = -1;
  HeldHasCode = false;
}

int TypematicRepeatsDue(int64_t now, uint8_t& ascii, uint8_t& scan) {
  if (!HeldHasCode || now < NextRepeat) return 0;
  // Called 120 ms late, 2 + 1 = 3 are due and NextRepeat moves 150 ms, so lateness does not shift
  // the rhythm.
  int64_t due = (now - NextRepeat) / TypematicPeriodMicros + 1;
  NextRepeat += due * TypematicPeriodMicros;
  ascii = HeldAscii;
  scan = HeldScan;
  // More than the buffer can hold is the same as a full buffer.
  return due > 16 ? 16 : int(due);
}

int64_t TypematicNextAt() { return HeldHasCode ? NextRepeat : INT64_MAX; }
