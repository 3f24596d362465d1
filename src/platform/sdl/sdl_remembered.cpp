/*
 * Holds one record of what the next run starts from and decides when it goes to disk. The Remember
 * functions compare a new value with the record and set Changed when it differs; KeepRemembered
 * then writes the whole record, if a file is set. StartRemembered has to come first, since it
 * replaces the record and clears Changed.
 */
#include "platform/sdl/sdl_remembered.h"

#include <cstdio>

#include "platform/remembered.h"
#include "platform/whole_file.h"

namespace {

std::string File;
RememberedState State;
bool Changed = false;
bool FailureSaid = false;

}  // namespace

void StartRemembered(const std::string& file, const RememberedState& start) {
  File = file;
  State = start;
  // A write killed before its rename left its new file beside it.
  if (!File.empty()) RemoveLeftoversOf(File.c_str());
  // The old file stays as it is until the first change, which then replaces all of it, even when
  // start is blank.
  Changed = false;
}

void RememberFullScreen(bool full) {
  if (State.HasFullScreen && State.FullScreen == full) return;
  State.HasFullScreen = true;
  State.FullScreen = full;
  Changed = true;
  KeepRemembered();
}

void RememberWindowSize(int w, int h) {
  if (w <= 0 || h <= 0 || (State.HasWindowSize && State.WindowWidth == w && State.WindowHeight == h)) return;
  State.HasWindowSize = true;
  State.WindowWidth = w;
  State.WindowHeight = h;
  // Written with the next change, or at the end: a window dragged larger
  // gives a size at every step.
  Changed = true;
}

void RememberNoSoundWarned(bool warned) {
  if (State.NoSoundWarned == warned) return;
  State.NoSoundWarned = warned;
  Changed = true;
  KeepRemembered();
}

bool RecallNoSoundWarned() { return !File.empty() && State.NoSoundWarned; }

void KeepRemembered() {
  if (File.empty() || !Changed) return;
  const std::string text = RememberedStateText(State);
  std::string why;
  // A failed write leaves Changed set, so the next call tries again, though only the first failure
  // is printed.
  if (WriteWholeFile(File.c_str(), text.data(), text.size(), true, why) == FileWrite::Written) {
    Changed = false;
    return;
  }
  if (FailureSaid) return;
  FailureSaid = true;
  std::fprintf(stderr, "blockwell: cannot keep what this run leaves in %s (%s)\n", File.c_str(), why.c_str());
}

bool RecallMenuChoices(MenuChoices& choices) {
  if (File.empty() || !State.HasMenu) return false;
  choices = MenuChoices{State.BlockStyle, State.BackgroundStyle, State.StartLevel};
  return true;
}

void RememberMenuChoices(const MenuChoices& choices) {
  if (File.empty()) return;
  if (!State.HasMenu || State.BlockStyle != choices.BlockStyle || State.BackgroundStyle != choices.BackgroundStyle ||
      State.StartLevel != choices.StartLevel)
    Changed = true;
  State.HasMenu = true;
  State.BlockStyle = choices.BlockStyle;
  State.BackgroundStyle = choices.BackgroundStyle;
  State.StartLevel = choices.StartLevel;
  // Called even when the choices are the same, so that a window size still waiting is written
  // here.
  KeepRemembered();
}
