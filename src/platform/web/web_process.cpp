// The program in the page: start-up, the text screen, the way out and the
// end. The text screen is the page's text area: standard output and
// standard error go there (the page's print), as on a terminal.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/files.h"
#include "platform/interrupts.h"
#include "platform/machine.h"
#include "platform/replay_keeping.h"
#include "platform/sound.h"
#include "platform/system.h"
#include "platform/web/web_picture.h"
#include "platform/web/web_process.h"

// The page's side (page/library-process.js).
extern "C" {
int DeviceFromAddress();
void ShowEnd(int code);
}

namespace {

bool InterruptAsked = false;

// clang-format off
EM_JS(void, SayInPage, (const char* line), { Module.blockwellSay(UTF8ToString(line)); });
// clang-format on

}  // namespace

// Ctrl+C and Ctrl+Break in the page (web_keys.cpp); the page has no signals.
void CatchInterrupts() {}
bool InterruptRequested() { return InterruptAsked; }
void RequestInterrupt() { InterruptAsked = true; }

void WriteTextLine(const char* line) {
  std::fputs(line, stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

// The one line the page is ever asked for is the sound device; the answer
// is the address's, shown as if typed.
bool ReadTextLine(char* line, size_t size) {
  int device = DeviceFromAddress();
  std::snprintf(line, size, "%d", device < 0 ? 1 : device);
  WriteTextLine(line);
  if (device == -2) {
    constexpr const char* note = "(the address asks for a device other than 0, 1 or 255: device 1)";
    WriteTextLine(note);
    // The text screen is gone once the picture opens.
    SayOnPage(note);
  }
  return true;
}

void SayOnPage(const char* line) { SayInPage(line); }

bool TextInputIsTerminal() { return true; }

// The page makes a blank table on a first visit.
const char* BlankTableHint() { return "Clear this page's stored data and it makes a blank one."; }

// The page's text screen already shows standard error to the player, so the
// report needs no box of its own.
void ShowErrorMessage(const char*, const char*) {}
void ShowWarningMessage(const char*, const char*) {}
// The page's sound is the address's device (?device=).
bool SoundSwitchedOff() { return false; }

void EndProgram(int code) {
  ClosePicture();
  std::fflush(stdout);
  std::fflush(stderr);
  // The keys are the page's again: Enter presses "play again".
  emscripten_html5_remove_all_event_listeners();
  ShowEnd(code);
  // Ends the program where it stands: the call stack is dropped, and the
  // page stays as it is, the text screen shown, until the player starts again.
  emscripten_force_exit(code);
  std::abort();
}

bool KeepReplays() { return true; }

const char* BuildName() { return "blockwell " BLOCKWELL_VERSION " (browser)"; }
