// Errors a desktop player sees: SDL's simple message box, which needs no
// window of the game's and opens before or after it.
#include <SDL.h>

#include <string>

#include "platform/platform.h"
#include "platform/terminal.h"

namespace {

// The X11 box draws every line as it is, however wide, so the text is
// broken at spaces before it is shown.
constexpr size_t BoxColumns = 72;

std::string BrokenIntoLines(const char* text) {
  std::string out;
  size_t column = 0;
  for (const char* p = text; *p;) {
    if (*p == '\n') {
      out += *p++;
      column = 0;
      continue;
    }
    const char* end = p;
    while (*end && *end != ' ' && *end != '\n') ++end;
    size_t length = size_t(end - p);
    if (column > 0 && column + 1 + length > BoxColumns) {
      out += '\n';
      column = 0;
    } else if (column > 0) {
      out += ' ';
      ++column;
    }
    out.append(p, length);
    column += length;
    p = end;
    while (*p == ' ') ++p;
  }
  return out;
}

}  // namespace

void ShowErrorMessage(const char* title, const char* text) {
  // At a terminal the player has read it there already.
  if (TerminalShowsErrors()) return;
  // Fails without a display; the text is on standard error all the same.
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title, BrokenIntoLines(text).c_str(), nullptr);
}
