// The keyboard's own repeat, as the PC keyboard did it: the last key pressed
// repeats its code while it is held, first after 500 ms, then 20 times a
// second. The system's repeat events are not used. Pure: times are passed in.
#pragma once

#include <cstdint>

constexpr int64_t TypematicDelayMicros = 500000;
constexpr int64_t TypematicPeriodMicros = 50000;

// A key went down: it becomes the one that repeats, with no code yet.
void TypematicPress(int scancode, int64_t now);
// The code the held key gave; the first code after the press is the one repeated.
void TypematicSetCode(uint8_t ascii, uint8_t scan);
void TypematicRelease(int scancode);
void TypematicStop();
// How many repeats have fallen due by now (each one is a key for the
// buffer, which drops what it cannot hold), and the code they give.
int TypematicRepeatsDue(int64_t now, uint8_t& ascii, uint8_t& scan);
// When the next repeat is due; INT64_MAX when nothing repeats.
int64_t TypematicNextAt();
