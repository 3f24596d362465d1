// What the desktop remembers for the next run (remembered_state.h), kept
// in memory while the game runs and written whole, never torn, to the
// state file beside the player's settings whenever it changed: when the
// menu is left, after Alt+Enter, and at the end.
#pragma once

#include <string>

#include "platform/remembered_state.h"

// Where the state is kept, and what to start from (nothing after --fresh,
// or from a file that was missing or damaged). Until this is called
// nothing is recalled or kept: the window tests and the controller drive
// run as the game's first run would.
void StartRemembered(const std::string& file, const RememberedState& start);

void RememberFullScreen(bool full);
// The window's size in a window (not in full screen).
void RememberWindowSize(int w, int h);
// The no-sound warning's box was seen (true), or a sound output opened
// (false): kept at once, so that a run killed after the box still counts.
void RememberNoSoundWarned(bool warned);
bool RecallNoSoundWarned();
// Writes the state when it changed since it was last written. A file that
// cannot be written is said once; the game plays on.
void KeepRemembered();
