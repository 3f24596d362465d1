// Errors a desktop player sees: SDL's simple message box, which needs no
// window of the game's and opens before or after it.
#include "platform/sdl/sdl_message_box.h"

#include <SDL.h>

#include <string>

#include "platform/box_close.h"
#include "platform/interrupts.h"
#include "platform/sdl/sdl_remembered.h"
#include "platform/system.h"
#include "platform/terminal.h"

namespace {

bool NoBoxes = false;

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

// How often the main thread looks for an interrupt while a box is up, and
// how long a closed box may take to go.
constexpr Uint32 InterruptLookMs = 50;
constexpr Uint32 CloseWaitMs = 1000;

struct Box {
  Uint32 Kind;
  std::string Title;
  std::string Text;
  SDL_sem* Done;
};

int ShowBox(void* data) {
  Box* box = static_cast<Box*>(data);
  // Fails without a display; the text is on standard error all the same.
  SDL_ShowSimpleMessageBox(box->Kind, box->Title.c_str(), box->Text.c_str(), nullptr);
  SDL_SemPost(box->Done);
  return 0;
}

// The box waits for its button on a thread of its own, so that a signal
// meanwhile is seen: it closes the box, and the caller goes on to its end.
void ShowUntilAnsweredOrInterrupted(Uint32 kind, const char* title, const char* text) {
  // At a terminal the player has read it there already.
  if (NoBoxes || TerminalShowsErrors()) return;
  Box* box = new Box{kind, title, BrokenIntoLines(text), SDL_CreateSemaphore(0)};
  WatchBoxProcesses(true);
  SDL_Thread* thread = box->Done ? SDL_CreateThread(ShowBox, "message box", box) : nullptr;
  if (!thread) {
    ShowBox(box);
  } else {
    Uint32 closing = 0;  // how long the box was asked to close
    while (SDL_SemWaitTimeout(box->Done, InterruptLookMs) != 0) {
      if (!InterruptRequested()) continue;
      // Asked again each look: a box that was still on its way when the
      // interrupt came has its process only now.
      CloseBox(SDL_GetThreadID(thread));
      closing += InterruptLookMs;
      if (closing < CloseWaitMs) continue;
      // A box that would not close goes with the process, and keeps what
      // it shows until then.
      SDL_DetachThread(thread);
      WatchBoxProcesses(false);
      return;
    }
    SDL_WaitThread(thread, nullptr);
  }
  WatchBoxProcesses(false);
  if (box->Done) SDL_DestroySemaphore(box->Done);
  delete box;
}

}  // namespace

void ShowNoMessageBoxes() { NoBoxes = true; }

void ShowErrorMessage(const char* title, const char* text) {
  ShowUntilAnsweredOrInterrupted(SDL_MESSAGEBOX_ERROR, title, text);
}

void ShowWarningMessage(const char* title, const char* text) {
  // A machine without sound stays one: the player is told once, not at
  // every start, until the sound output opens again.
  if (TerminalShowsErrors() || RecallNoSoundWarned()) return;
  ShowUntilAnsweredOrInterrupted(SDL_MESSAGEBOX_WARNING, title, text);
  RememberNoSoundWarned(true);
}
