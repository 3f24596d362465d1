// The player's settings file, blockwell.ini: plain "name = value" lines and
// "#" comment lines. Read here into what the platform starts with, every
// line it cannot take named with its number; the game never sees it. Pure:
// the text in, the settings and the messages out, the same on the desktop
// and the page.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/key_bindings.h"

struct CommandLine;

// smooth: the 4:3 picture of the monitor the game was made for; pixels:
// square picture pixels, each a whole number of screen pixels across.
enum class PictureKind : uint8_t { Smooth, Pixels };

struct Settings {
  bool FullScreen = false;
  bool FullScreenGiven = false;  // the file says, over what Alt+Enter left
  bool PauseWhenInactive = true;
  bool Replays = true;
  std::string SoundDevice;  // "0" or "1"; "" when the question is asked
  bool Sound = true;        // off: no question, no sound output, over sound_device
  int MusicVolume = 100;    // 0..100
  PictureKind Picture = PictureKind::Smooth;
  Bindings Bound;
};

// A line the reading could not take, and why; line 0 for the whole file.
struct SettingsMessage {
  int Line;
  std::string Text;
};

// Reads the text of a settings file. A line that is no "name = value", an
// unknown name, a bad value or a setting given twice is named in messages
// and left out: that setting keeps its default, and the rest are taken.
Settings ReadSettings(std::string_view text, std::vector<SettingsMessage>& messages);

// A message as the player reads it: "blockwell: FILE:LINE: text".
std::string SettingsMessageLine(const std::string& file, const SettingsMessage& message);

// The file the game writes where there is none: every setting at its
// default, commented out, with a word on each.
std::string DefaultSettingsText();

// The settings the command line also has, as the start it is read over:
// an option given wins over the file.
void SettingsIntoCommandLine(const Settings& settings, CommandLine& base);

// ---- The lines, for the files of this kind ----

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
// A part of a line as a message shows it: quoted, printable ASCII only, cut
// short when long.
std::string ShownInMessage(std::string_view text);
