// The time the window spent inactive (minimised, or without the keyboard
// focus), taken out of the game's time: while the player is away the game's
// clock stands still, so its waits and paced passes do not end, the time of
// day it reads does not move, and nothing is lost of its level time. Pure:
// times are passed in, in microseconds of a steady clock.
#pragma once

#include <cstdint>

struct InactiveTime {
  int64_t TakenOut = 0;  // the inactive spans that have ended, in all
  int64_t Since = -1;    // when the current span began; -1 while active
};

// The window went inactive, or came back. A second call of the same kind
// changes nothing.
void InactiveBegin(InactiveTime& time, int64_t now);
void InactiveEnd(InactiveTime& time, int64_t now);
bool IsInactive(const InactiveTime& time);

// The game's time at now: the steady clock less every inactive span, the
// current one to now. It stands still while inactive.
int64_t GameTimeAt(const InactiveTime& time, int64_t now);
// Real time left until the game's time reaches deadline: 0 once it has,
// INT64_MAX while inactive (the game's time moves again only when the
// window is back).
int64_t RealTimeLeft(const InactiveTime& time, int64_t now, int64_t deadline);
