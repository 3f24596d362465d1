#include "platform/sdl/sdl_input.h"

#include "platform/machine.h"
#include "platform/typematic.h"

void InputKeyDown(int id, int64_t now) { TypematicPress(id, now); }

void InputCode(BiosKey key) {
  PushBiosKey(key.Ascii, key.Scan);
  TypematicSetCode(key.Ascii, key.Scan);
}

void InputPress(int id, BiosKey key, int64_t now) {
  InputKeyDown(id, now);
  InputCode(key);
}

void InputKeyUp(int id) { TypematicRelease(id); }

void InputLetGo() { TypematicStop(); }

void InputRepeats(int64_t now) {
  uint8_t ascii = 0, scan = 0;
  for (int n = TypematicRepeatsDue(now, ascii, scan); n > 0; --n) PushBiosKey(ascii, scan);
}

int64_t InputNextRepeatAt() { return TypematicNextAt(); }
