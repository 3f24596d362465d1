// Errors a desktop player sees: SDL's simple message box, which needs no
// window of the game's and opens before or after it.
#include <SDL.h>

#include "platform/platform.h"
#include "platform/terminal.h"

void ShowErrorMessage(const char* title, const char* text) {
  // At a terminal the player has read it there already.
  if (TerminalShowsErrors()) return;
  // Fails without a display; the text is on standard error all the same.
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title, text, nullptr);
}
