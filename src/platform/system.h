// Written by each port. The process: the text screen before the picture
// opens (the terminal, the page's text screen), the boxes that tell a
// player of an error, and the end.
#pragma once

#include <cstddef>

// The text screen before the picture opens (the terminal).
void WriteTextLine(const char* line);
// Reads one line typed on the text screen, without its line end. Returns
// false at the end of input.
bool ReadTextLine(char* line, size_t size);
bool TextInputIsTerminal();

// An error that ends the program, shown where a player sees it who started
// the game from a desktop entry: a message box, when standard error is no
// terminal (there it is printed as well). Waits until it is acknowledged or
// an interrupt comes, which closes it; the caller then ends the program as
// it would have after the box. Skipped where no box can open.
void ShowErrorMessage(const char* title, const char* text);
// The same for a warning that leaves the game running without something (the
// sound): the warning's box. After an interrupt that closed it, the game's
// next wait or poll takes the way out. A desktop shows it once: the box
// seen is remembered from one run to the next until AudioOpen succeeds.
void ShowWarningMessage(const char* title, const char* text);

// Ends the program with an exit code. The caller has stopped the music.
[[noreturn]] void EndProgram(int code);
