#include "platform/settings_file.h"

#include <cstring>

#include "platform/command_line.h"

namespace {

std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

char Lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

bool SameWord(std::string_view a, const char* b) {
  if (a.size() != std::strlen(b)) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (Lower(a[i]) != b[i]) return false;
  return true;
}

// The settings by name, each read by its own kind of value.
enum class ValueKind : uint8_t { YesNo, Sound, SoundDevice, Volume, Picture, Keys, Buttons };

struct Known {
  const char* Name;
  ValueKind Kind;
  Action ListAction;  // for the lists
};

// clang-format off
constexpr Known KnownSettings[] = {
    {"fullscreen", ValueKind::YesNo, Action::None},
    {"pause_when_inactive", ValueKind::YesNo, Action::None},
    {"replays", ValueKind::YesNo, Action::None},
    {"sound", ValueKind::Sound, Action::None},
    {"sound_device", ValueKind::SoundDevice, Action::None},
    {"music_volume", ValueKind::Volume, Action::None},
    {"picture", ValueKind::Picture, Action::None},
    {"key.left", ValueKind::Keys, Action::Left},             {"key.right", ValueKind::Keys, Action::Right},
    {"key.turn", ValueKind::Keys, Action::Turn},             {"key.drop", ValueKind::Keys, Action::Drop},
    {"key.turn_back", ValueKind::Keys, Action::TurnBack},    {"key.down_one", ValueKind::Keys, Action::DownOne},
    {"key.pause", ValueKind::Keys, Action::Pause},           {"key.enter", ValueKind::Keys, Action::Enter},
    {"key.background", ValueKind::Keys, Action::Background}, {"key.fullscreen", ValueKind::Keys, Action::FullScreen},
    {"key.screenshot", ValueKind::Keys, Action::Screenshot},
    {"pad.left", ValueKind::Buttons, Action::Left},             {"pad.right", ValueKind::Buttons, Action::Right},
    {"pad.turn", ValueKind::Buttons, Action::Turn},             {"pad.drop", ValueKind::Buttons, Action::Drop},
    {"pad.turn_back", ValueKind::Buttons, Action::TurnBack},    {"pad.down_one", ValueKind::Buttons, Action::DownOne},
    {"pad.pause", ValueKind::Buttons, Action::Pause},           {"pad.enter", ValueKind::Buttons, Action::Enter},
    {"pad.background", ValueKind::Buttons, Action::Background}, {"pad.fullscreen", ValueKind::Buttons, Action::FullScreen},
    {"pad.screenshot", ValueKind::Buttons, Action::Screenshot},
};
// clang-format on
constexpr int KnownCount = int(sizeof KnownSettings / sizeof KnownSettings[0]);

const Known* FindSetting(std::string_view name) {
  for (const Known& k : KnownSettings)
    if (name == k.Name) return &k;
  return nullptr;
}

bool ReadYesNo(std::string_view value, bool& out) {
  if (SameWord(value, "yes")) {
    out = true;
    return true;
  }
  if (SameWord(value, "no")) {
    out = false;
    return true;
  }
  return false;
}

// Reads one value into settings; false with why when it is not one.
bool TakeValue(const Known& known, std::string_view value, int line, Settings& settings, std::string& why) {
  const std::string name = known.Name;
  switch (known.Kind) {
    case ValueKind::YesNo: {
      bool yes = false;
      if (!ReadYesNo(value, yes)) {
        why = name + " takes yes or no, not " + ShownInMessage(value);
        return false;
      }
      if (name == "fullscreen") {
        settings.FullScreen = yes;
        settings.FullScreenGiven = true;
      } else if (name == "pause_when_inactive") {
        settings.PauseWhenInactive = yes;
      } else {
        settings.Replays = yes;
      }
      return true;
    }
    case ValueKind::Sound:
      if (SameWord(value, "on") || SameWord(value, "off")) {
        settings.Sound = SameWord(value, "on");
        return true;
      }
      why = "sound takes on or off, not " + ShownInMessage(value);
      return false;
    case ValueKind::SoundDevice:
      if (value.empty() || value == "0" || value == "1") {
        settings.SoundDevice = std::string(value);
        return true;
      }
      // The prompt's own answer for no sound ends the program; from a file
      // it would end every start, and only the file could stop it.
      if (value == "255")
        why = "sound_device 255 would end the program at every start; it takes 0 or 1 (or nothing, to be asked)";
      else
        why = "sound_device takes 0 or 1 (or nothing, to be asked), not " + ShownInMessage(value);
      return false;
    case ValueKind::Volume: {
      int volume = 0;
      bool digits = !value.empty() && value.size() <= 3;
      for (size_t i = 0; digits && i < value.size(); ++i) {
        digits = value[i] >= '0' && value[i] <= '9';
        volume = volume * 10 + (value[i] - '0');
      }
      if (!digits || volume > 100) {
        why = "music_volume takes a number from 0 to 100, not " + ShownInMessage(value);
        return false;
      }
      settings.MusicVolume = volume;
      return true;
    }
    case ValueKind::Picture:
      if (SameWord(value, "smooth")) {
        settings.Picture = PictureKind::Smooth;
        return true;
      }
      if (SameWord(value, "pixels")) {
        settings.Picture = PictureKind::Pixels;
        return true;
      }
      why = "picture takes smooth or pixels, not " + ShownInMessage(value);
      return false;
    case ValueKind::Keys:
      if (BindKeyList(settings.Bound, known.ListAction, value, line, why)) return true;
      why = name + ": " + why;
      return false;
    case ValueKind::Buttons:
      if (BindButtonList(settings.Bound, known.ListAction, value, line, why)) return true;
      why = name + ": " + why;
      return false;
  }
  return false;
}

std::string UnknownSetting(std::string_view name) {
  std::string why = "no setting is named " + ShownInMessage(name);
  if (name.substr(0, 4) == "key." || name.substr(0, 4) == "pad.") {
    why += " (the actions are";
    for (int a = 1; a < ActionCount; ++a) why += std::string(a > 1 ? ", " : " ") + ActionName(Action(a));
    why += ")";
  }
  return why;
}

}  // namespace

std::vector<SettingsLine> SplitSettingsLines(std::string_view text) {
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  std::vector<SettingsLine> lines;
  int number = 0;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    ++number;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const std::string_view trimmed = Trimmed(line);
    if (trimmed.empty() || trimmed.front() == '#') continue;
    SettingsLine out{number, {}, {}, false, trimmed};
    bool plain = true;
    for (char c : trimmed)
      if ((static_cast<unsigned char>(c) < 32 && c != '\t') || c == 127) plain = false;
    const size_t equals = trimmed.find('=');
    if (plain && equals != std::string_view::npos) {
      out.Name = Trimmed(trimmed.substr(0, equals));
      out.Value = Trimmed(trimmed.substr(equals + 1));
      out.Valid = !out.Name.empty();
    }
    lines.push_back(out);
  }
  return lines;
}

std::string ShownInMessage(std::string_view text) {
  constexpr size_t Longest = 40;
  std::string shown = "'";
  for (size_t i = 0; i < text.size() && i < Longest; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    shown += c >= 32 && c < 127 ? char(c) : '?';
  }
  if (text.size() > Longest) shown += "...";
  return shown + "'";
}

Settings ReadSettings(std::string_view text, std::vector<SettingsMessage>& messages) {
  Settings settings;
  int givenOn[KnownCount] = {};
  for (const SettingsLine& line : SplitSettingsLines(text)) {
    if (!line.Valid) {
      messages.push_back({line.Number, "not a setting (name = value): " + ShownInMessage(line.Text)});
      continue;
    }
    const Known* known = FindSetting(line.Name);
    if (!known) {
      messages.push_back({line.Number, UnknownSetting(line.Name) + "; left out"});
      continue;
    }
    int& first = givenOn[known - KnownSettings];
    if (first) {
      messages.push_back({line.Number, std::string(known->Name) + " is set on line " + std::to_string(first) +
                                           " already; this line is left out"});
      continue;
    }
    first = line.Number;
    std::string why;
    if (!TakeValue(*known, line.Value, line.Number, settings, why))
      messages.push_back({line.Number, why + "; " + known->Name + " keeps its default"});
  }
  return settings;
}

std::string SettingsMessageLine(const std::string& file, const SettingsMessage& message) {
  // Appended piece by piece: GCC 12 takes "literal" + a temporary string
  // for an overlapping copy (a false -Wrestrict).
  std::string line = "blockwell: ";
  line += file;
  if (message.Line > 0) {
    line += ':';
    line += std::to_string(message.Line);
  }
  line += ": ";
  line += message.Text;
  return line;
}

void SettingsIntoCommandLine(const Settings& settings, CommandLine& base) {
  if (settings.FullScreenGiven) base.FullScreen = settings.FullScreen;
  base.PauseWhenInactive = settings.PauseWhenInactive;
  base.Replays = settings.Replays;
  base.SoundDevice = settings.SoundDevice;
  base.Sound = settings.Sound;
}

std::string DefaultSettingsText() {
  return R"(# blockwell's settings. One setting a line, "name = value"; a line that
# starts with # is a comment. Each setting below stands at its default,
# commented out: take away its # and change the value. The game made this
# file and never writes it again; an option on the command line wins over
# what it says. Every setting: docs/settings.md, or blockwell(6).

# yes: start in full screen; no: in a window. Not set, the game starts as
# Alt+Enter last left it.
# fullscreen = no

# yes: the game stands still while its window is minimised or has lost
# the focus.
# pause_when_inactive = yes

# yes: keep a replay of each game.
# replays = yes

# off: no sound at all, the game plays silently, without the sound device
# question and without opening any sound output (over sound_device).
# sound = on

# The answer to the sound device question, which is then not asked:
# 0 the PC speaker, 1 the sound output. Empty: the question is asked.
# sound_device =

# The music's loudness, 0 (silent) to 100 (as composed), apart from the
# system's own volume.
# music_volume = 100

# smooth: the 4:3 picture of the monitor the game was made for.
# pixels: square pixels, each a whole number of screen pixels across and
# down, as large as fits, black around.
# picture = smooth

# Keys of your own for the game's actions, a list of key names as SDL
# names them (A, Left, Keypad 4, F5, Space, ...): key.left = A, J. They
# add to the game's own keys, which always keep working. While a name is
# typed every key types.
# key.left =
# key.right =
# key.turn =
# key.drop =
# key.turn_back =
# key.down_one =
# key.pause =
# key.enter =
# key.background =
# key.fullscreen =
# key.screenshot =

# Controller buttons likewise, by SDL's names (a, b, x, y, back, guide,
# start, leftstick, rightstick, leftshoulder, rightshoulder, dpup, dpdown,
# dpleft, dpright, misc1, paddle1..paddle4, touchpad). A button named
# gives that action instead of its own.
# pad.left =
# pad.right =
# pad.turn =
# pad.drop =
# pad.turn_back =
# pad.down_one =
# pad.pause =
# pad.enter =
# pad.background =
# pad.fullscreen =
# pad.screenshot =
)";
}
