// Written once, in game_inputs.cpp (the clock and the passes, over the
// machine's in game_inputs.h) and wait_loop.cpp (WaitMilliseconds). A port
// without the shared waits (the headless one, in virtual time) writes
// WaitMilliseconds itself.
#pragma once

#include <cstdint>

struct ClockReading {
  uint8_t Hours;
  uint8_t Minutes;
  uint8_t Seconds;
  uint8_t Hundredths;
  bool operator==(const ClockReading&) const = default;
};

void WaitMilliseconds(int ms);
ClockReading ReadClock();

// One pass of the game loop: gives each pass an average length of 55 us, so
// that 1000 passes last one PC timer tick on any machine.
constexpr int GamePassMicroseconds = 55;
void PaceGamePass();
// Up to most passes of the game loop that do nothing but find no key
// waiting, as most rounds of KeyWaiting() and PaceGamePass() would be, in
// one wait: a key ends it at the pass it comes in, and the picture is shown
// meanwhile as those passes would show it. Returns how many passes went by
// (0..most); the pass after them looks at the keys itself.
int PaceIdlePasses(int most);
