// The Windows console twins seen from outside: whether the input counts as
// a console someone types on, the lines read from it, and an interrupt
// (Ctrl+C, Ctrl+Break, the console closed) noticed while waiting.
//
//   console-probe     prints "interactive" or "not interactive", then
//                     "line: ..." for each line, "end" or "interrupted"
//   console-probe errors
//                     prints "errors shown" when standard error is read
//                     where the program runs (no box needed), else
//                     "errors not shown"
#include <cstdio>
#include <cstring>

#include "platform/interrupts.h"
#include "platform/terminal.h"

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "errors") == 0) {
    TerminalWriteLine(TerminalShowsErrors() ? "errors shown" : "errors not shown");
    return 0;
  }
  CatchInterrupts();
  TerminalWriteLine(TerminalIsInteractive() ? "interactive" : "not interactive");
  char line[128];
  for (;;) {
    switch (TerminalReadLine(line, sizeof line)) {
      case TerminalRead::Line: {
        char out[160];
        std::snprintf(out, sizeof out, "line: %s", line);
        TerminalWriteLine(out);
        break;
      }
      case TerminalRead::End: TerminalWriteLine("end"); return 0;
      case TerminalRead::Interrupted: TerminalWriteLine("interrupted"); return 1;
    }
  }
}
