// The terminal as the text screen, before the window opens: the music kit's
// device prompt and its messages. Each system has its file behind this.
#pragma once

#include <cstddef>

void TerminalWriteLine(const char* line);

enum class TerminalRead {
  Line,         // a line, without its line end
  End,          // the end of input, nothing more typed
  Interrupted,  // an interrupt was asked for while waiting
};
// Reads one typed line. The wait looks at InterruptRequested() often, so
// Ctrl+C is acted on while the prompt waits.
TerminalRead TerminalReadLine(char* line, size_t size);
// Standard input is a terminal someone types on.
bool TerminalIsInteractive();
// Standard error is a terminal, where someone reads what is written on it.
bool TerminalShowsErrors();
