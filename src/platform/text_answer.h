// The text screen's question answered in advance (the command line's
// --sound-device). The question is then not asked: while the answer waits
// to be taken, the text screen shows nothing and counts as a terminal, and
// the first line read is the answer. Everything after is as without it.
#pragma once

#include <cstddef>

void PresetTextAnswer(const char* answer);
// An answer waits to be taken.
bool TextAnswerPreset();
// Hands the answer over once (false when there is none waiting).
bool TakePresetTextAnswer(char* line, size_t size);
