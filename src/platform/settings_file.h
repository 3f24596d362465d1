// The player's settings file, blockwell.ini: plain "name = value" lines and
// "#" comment lines. Read here into what the platform starts with, every
// line it cannot take named with its number; the game never sees it. Pure:
// the text in, the settings and the messages out, the same on the desktop
// and the page.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/key_bindings.h"
#include "platform/settings_text.h"

struct CommandLine;
struct RememberedState;

// smooth: the 4:3 picture of the monitor the game was made for; pixels:
// square picture pixels, each a whole number of screen pixels across.
enum class PictureKind : uint8_t { Smooth, Pixels };

struct Settings {
  bool FullScreen = false;
  bool FullScreenGiven = false;  // the file says, over what Alt+Enter left
  bool PauseWhenInactive = true;
  bool Replays = true;
  std::string SoundDevice;  // "0" or "1" (255 too from the command line); "" when the question is asked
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

// What a platform starts with, each setting by one way: the file's
// settings, over what the last run left (full screen as Alt+Enter left it,
// where the file does not say), with the options the command line gave
// over both: an option given wins over the file.
Settings SettingsAtStart(Settings file, const RememberedState& state, const CommandLine& line);

// ---- The table ----

// The kinds of value a setting takes, each read its own way.
enum class ValueKind : uint8_t { YesNo, OnOff, SoundDevice, Volume, Picture, Keys, Buttons };

// One row a setting, and every setting a row: reading a file, the file
// made where there is none and the page's panel all go by them. Default is
// the value the file made shows; Takes what a message says the setting
// takes; Help the file made's words above it ("" for a row under the one
// before's words).
struct SettingRow {
  const char* Name;
  ValueKind Kind;
  const char* Default;
  const char* Takes;
  const char* Help;
  bool Settings::*Switch = nullptr;  // YesNo, OnOff: where the value goes
  bool Settings::*Given = nullptr;   // set too when the file gives it
  Action ListAction = Action::None;  // Keys, Buttons
};
// In the order of the file made.
std::span<const SettingRow> SettingRows();
// The rows as a JSON array, for the page's panel: each row's name, kind
// ("yesno", "onoff", "sound_device", "volume", "picture", "keys",
// "buttons"), default and what it takes.
std::string SettingRowsJson();
