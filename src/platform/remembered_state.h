// What the game learns from one run to the next, kept in a small file of
// its own beside the player's settings (blockwell.state): full screen as
// Alt+Enter left it, the window's size, and the menu's choices as the
// player last left them. Pure: the text in and out; writing it whole, never
// torn, is the system's (whole_file.h).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct RememberedState {
  bool HasFullScreen = false;
  bool FullScreen = false;
  bool HasWindowSize = false;
  int WindowWidth = 0, WindowHeight = 0;
  // The menu's three numbers, as the game handed them over; whether they
  // are ones the menu offers is for the game to say.
  bool HasMenu = false;
  int16_t BlockStyle = 0, BackgroundStyle = 0, StartLevel = 0;
  // The box saying no sound output opens was seen; it is not shown again
  // until one opens.
  bool NoSoundWarned = false;
};

// Reads a state file's text. Anything in it that is not as written here
// makes the whole file worthless: false, with what was wrong in why, and
// state empty.
bool ReadRememberedState(std::string_view text, RememberedState& state, std::string& why);
// The text of a state file holding what state has.
std::string RememberedStateText(const RememberedState& state);
