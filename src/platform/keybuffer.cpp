#include "platform/machine.h"

// A ring of (character, scan code) pairs, as the BIOS kept them. GetKey
// hands out the character; for an extended key (character 0) the scan code
// follows at the next read.
static uint8_t Ascii[KeyBufferSize];
static uint8_t Scan[KeyBufferSize];
static int Head = 0;
static int Count = 0;
static bool ScanPending = false;
static uint8_t PendingScan = 0;

bool PushBiosKey(uint8_t ascii, uint8_t scan) {
  if (Count == KeyBufferSize) return false;
  int tail = (Head + Count) % KeyBufferSize;
  Ascii[tail] = ascii;
  Scan[tail] = scan;
  ++Count;
  return true;
}

bool BiosKeyWaiting() { return ScanPending || Count > 0; }

uint8_t TakeBiosKey() {
  if (ScanPending) {
    ScanPending = false;
    return PendingScan;
  }
  if (Count == 0) return 0;
  uint8_t a = Ascii[Head];
  uint8_t s = Scan[Head];
  Head = (Head + 1) % KeyBufferSize;
  --Count;
  if (a == 0) {
    ScanPending = true;
    PendingScan = s;
  }
  return a;
}

void ClearBiosKeys() {
  Head = 0;
  Count = 0;
  ScanPending = false;
}
