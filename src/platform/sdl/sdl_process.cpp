// The process on the real machine: start-up, the terminal as the text
// screen, and the end.
#include "platform/sdl/sdl_process.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>

#include "platform/input.h"
#include "platform/interrupts.h"
#include "platform/machine.h"
#include "platform/replay_keeping.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_inactive.h"
#include "platform/sdl/sdl_picture.h"
#include "platform/sdl/sdl_remembered.h"
#include "platform/sdl/sdl_trace.h"
#include "platform/sdl/sdl_window.h"
#include "platform/sound.h"
#include "platform/system.h"
#include "platform/terminal.h"
#include "platform/text_answer.h"

void CatchInterruptsFirst() {
  // SDL would turn SIGINT into a quit event only once its events are up;
  // the interrupts are caught here instead, from the first moment.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  CatchInterrupts();
}

void StartPlatform() {
  StartTrace();
  // Again is the same: the window tests start the platform without main.
  CatchInterruptsFirst();
}

namespace {

bool Replays = true;
bool SoundOff = false;

}  // namespace

void StartWithSettings(const Settings& settings, bool watching) {
  SetFullScreenAtStart(settings.FullScreen);
  SetPauseWhenInactive(settings.PauseWhenInactive);
  Replays = settings.Replays;
  InputSetBindings(settings.Bound);
  SetMusicVolume(settings.MusicVolume);
  SetPictureKind(settings.Picture);
  // Switched off, the music kit asks no question there would be to answer.
  SoundOff = !settings.Sound;
  if (SoundOff) return;
  if (!settings.SoundDevice.empty())
    PresetTextAnswer(settings.SoundDevice.c_str());
  else if (watching)
    // A replay is watched with the music, without a question first.
    PresetTextAnswer("1");
}

bool KeepReplays() { return Replays; }

bool SoundSwitchedOff() { return SoundOff; }

// A closed window or Ctrl+C still ends the program the way out, which
// writes the game's replay.
bool ReplaysKeptAsTheyGo() { return false; }
void KeepUnfinishedReplay(const uint8_t*, size_t) {}
void ReplaysChanged() {}

const char* BuildName() {
  return "blockwell " BLOCKWELL_VERSION
#if defined(_WIN32)
         " (Windows"
#elif defined(__linux__)
         " (Linux"
#else
         " (SDL"
#endif
#if defined(__x86_64__) || defined(_M_X64)
         " x86_64)";
#elif defined(__aarch64__)
         " arm64)";
#else
         ")";
#endif
}

// An answer given on the command line answers the text screen's question
// before it is asked: the question's lines are not shown, and the answer
// is read as if typed.
void WriteTextLine(const char* line) {
  if (!TextAnswerPreset()) TerminalWriteLine(line);
}

bool ReadTextLine(char* line, size_t size) {
  if (TakePresetTextAnswer(line, size)) return true;
  switch (TerminalReadLine(line, size)) {
    case TerminalRead::Line: return true;
    case TerminalRead::End: return false;
    case TerminalRead::Interrupted:
      if (InterruptRequested()) TakeWayOut();
      return false;
  }
  return false;
}

bool TextInputIsTerminal() { return TextAnswerPreset() || TerminalIsInteractive(); }

void EndProgram(int code) {
  KeepRemembered();
  ClosePicture();
  SDL_Quit();
  std::fflush(stdout);
  std::exit(code);
}
