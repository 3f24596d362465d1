// The terminal on Windows: the console the program was started from.
#include "platform/terminal.h"

#include <windows.h>

#include <cstdio>

#include "platform/interrupts.h"

namespace {

HANDLE Input() { return GetStdHandle(STD_INPUT_HANDLE); }

bool IsConsole(HANDLE h) {
  DWORD mode;
  return GetConsoleMode(h, &mode) != 0;
}

// Started from Explorer, a console program gets a console window of its
// own that nobody types into or reads: it goes at the first question about
// it, before the game's window opens, and the program takes its defaults
// instead of asking and shows its errors in a message box. Started from a
// console, the program shares that one with the shell there.
// Wine gives a program started from a Unix terminal a console of its own
// too, but one whose window is never shown: that console is the terminal,
// which someone reads, and is kept.
void DropOwnConsole() {
  DWORD processes[2];
  if (GetConsoleProcessList(processes, 2) == 1 && IsWindowVisible(GetConsoleWindow())) FreeConsole();
}

// Whether a read of the input would find something, waiting up to 100 ms.
bool InputReady(HANDLE in, bool console) {
  if (console) {
    if (WaitForSingleObject(in, 100) != WAIT_OBJECT_0) return false;
    // The console signals every event; only a typed character starts a
    // line. The others (a key let go, a shift, the mouse, the focus) are
    // taken away, or the wait would never wait again.
    INPUT_RECORD event;
    DWORD count = 0;
    while (PeekConsoleInputA(in, &event, 1, &count) && count == 1) {
      if (event.EventType == KEY_EVENT && event.Event.KeyEvent.bKeyDown && event.Event.KeyEvent.uChar.AsciiChar != 0)
        return true;
      ReadConsoleInputA(in, &event, 1, &count);
    }
    return false;
  }
  if (GetFileType(in) == FILE_TYPE_PIPE) {
    DWORD waiting = 0;
    // A pipe that cannot be looked into is read (and waited on) at once.
    if (!PeekNamedPipe(in, nullptr, 0, nullptr, &waiting, nullptr)) return true;
    if (waiting > 0) return true;
    Sleep(100);
    return false;
  }
  return true;  // a file: there is something, or the end
}

// What was read and not yet handed out: the console gives a whole line at
// once.
char Held[512];
DWORD HeldCount = 0;
DWORD HeldAt = 0;

}  // namespace

void TerminalWriteLine(const char* line) {
  std::fputs(line, stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

TerminalRead TerminalReadLine(char* line, size_t size) {
  if (size == 0) return TerminalRead::End;
  HANDLE in = Input();
  const bool console = IsConsole(in);
  size_t length = 0;
  for (;;) {
    if (HeldAt == HeldCount) {
      if (InterruptRequested()) return TerminalRead::Interrupted;
      if (!InputReady(in, console)) continue;
      HeldAt = HeldCount = 0;
      BOOL read = ReadFile(in, Held, sizeof Held, &HeldCount, nullptr);
      // Ctrl+C on the console ends its read with nothing: look again
      // whether an interrupt came.
      if (console && HeldCount == 0 && (read || GetLastError() == ERROR_OPERATION_ABORTED)) continue;
      if (!read || HeldCount == 0) {
        // A read cut short by Ctrl+C (on a pipe, say) is no end of input.
        if (InterruptRequested()) return TerminalRead::Interrupted;
        // End of input: a last line without its line end still counts.
        line[length] = 0;
        return length > 0 ? TerminalRead::Line : TerminalRead::End;
      }
    }
    char c = Held[HeldAt++];
    // Ctrl+Z is the console's end of input.
    if (console && c == 0x1a) {
      HeldAt = HeldCount;
      line[length] = 0;
      return length > 0 ? TerminalRead::Line : TerminalRead::End;
    }
    if (c == '\n') break;
    if (c == '\r') continue;
    if (length + 1 < size) line[length++] = c;
  }
  line[length] = 0;
  return TerminalRead::Line;
}

bool TerminalIsInteractive() {
  DropOwnConsole();
  return IsConsole(Input());
}

bool TerminalShowsErrors() {
  DropOwnConsole();
  return IsConsole(GetStdHandle(STD_ERROR_HANDLE));
}
