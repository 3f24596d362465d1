// The text of the player's files of "name = value" lines (the settings,
// the state the last run left) and the small helpers every reader of them
// and of the command line shares. Below both the settings and the key and
// button lists, and above nothing: pure, ASCII only, the same on every
// platform.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// s without the spaces and tabs around it.
std::string_view Trimmed(std::string_view s);
// c in small letters, ASCII only: a name is the same in any locale.
char Lower(char c);
// Whether a and b are the same name but for the case of their ASCII letters.
bool SameName(std::string_view a, std::string_view b);

// A part of a line or an argument as a message shows it: printable ASCII
// only (anything else is '?'), cut short with "..." when long, so that
// whatever was written cannot play tricks on the terminal.
std::string Shown(std::string_view text);
// The same in quotes, as the settings' messages show it.
std::string ShownInMessage(std::string_view text);

struct SettingsLine {
  int Number;
  std::string_view Name;   // trimmed
  std::string_view Value;  // trimmed
  bool Valid;              // false: no "=", or no name before it, or a control character
  std::string_view Text;   // the whole line, for a message
};
// The lines that are neither blank nor comments, in order. A UTF-8 byte
// order mark at the start and CR before a line end are no part of them.
std::vector<SettingsLine> SplitSettingsLines(std::string_view text);
