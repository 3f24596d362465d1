/*
 * Keeps one answer in a fixed buffer, cut to 15 characters, until a single read takes it.
 */
#include "platform/text_answer.h"

#include <cstdio>

namespace {

bool Waiting = false;
char Answer[16];

}  // namespace

void PresetTextAnswer(const char* answer) {
  std::snprintf(Answer, sizeof Answer, "%s", answer);
  Waiting = true;
}

bool TextAnswerPreset() { return Waiting; }

bool TakePresetTextAnswer(char* line, size_t size) {
  // A zero size leaves the answer waiting.
  if (!Waiting || size == 0) return false;
  Waiting = false;
  std::snprintf(line, size, "%s", Answer);
  return true;
}
