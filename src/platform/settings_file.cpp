/*
 * Reads settings text into a Settings value, and makes the default file's text and a JSON listing,
 * all driven by one constant table, Rows. ReadSettings splits the text, looks up each name's row
 * and passes the value to TakeValue, which stores it through the row's member pointers or in its
 * kind's own case. A line that can't be taken adds a message and the loop goes on to the next.
 * SettingsAtStart then lays the remembered state and the command line over the result, so it has
 * to run after the reading.
 */
#include "platform/settings_file.h"

#include <utility>

#include "platform/command_line.h"
#include "platform/remembered_state.h"

namespace {

// Holds its own line breaks but none at the end: DefaultSettingsText puts "# " after each break
// and ends the last line itself. Only the first key row carries this text, so it stands once above
// the whole group.
constexpr const char* KeysHelp =
    "Keys of your own for the game's actions, a list of key names as SDL\n"
    "names them (A, Left, Keypad 4, F5, Space, ...): key.left = A, J. They\n"
    "add to the game's own keys, which always keep working. While a name is\n"
    "typed every key types.";
constexpr const char* ButtonsHelp =
    "Controller buttons likewise, by SDL's names (a, b, x, y, back, guide,\n"
    "start, leftstick, rightstick, leftshoulder, rightshoulder, dpup, dpdown,\n"
    "dpleft, dpright, misc1, paddle1..paddle4, touchpad). A button named\n"
    "gives that action instead of its own.";

// A list row has no Switch or Given to write through; its action tells TakeValue which binding the
// names go to. The empty default leaves nothing after the "=" in the file made.
constexpr SettingRow Key(const char* name, Action action, const char* help = "") {
  return {name, ValueKind::Keys, "", "a list of key names", help, nullptr, nullptr, action};
}
// Differs from Key only in its kind, which sends the value to BindButtonList, and in the words for
// what it takes.
constexpr SettingRow Pad(const char* name, Action action, const char* help = "") {
  return {name, ValueKind::Buttons, "", "a list of button names", help, nullptr, nullptr, action};
}

// Every setting, in the order of the file made. The defaults here and the
// Settings struct's are held alike by the tests.
// clang-format off
constexpr SettingRow Rows[] = {
    {"fullscreen", ValueKind::YesNo, "no", "yes or no",
     "yes: start in full screen; no: in a window. Not set, the game starts as\n"
     "Alt+Enter last left it.",
     &Settings::FullScreen, &Settings::FullScreenGiven},
    {"pause_when_inactive", ValueKind::YesNo, "yes", "yes or no",
     "yes: the game stands still while its window is minimised or has lost\n"
     "the focus.",
     &Settings::PauseWhenInactive},
    {"replays", ValueKind::YesNo, "yes", "yes or no",
     "yes: keep a replay of each game.",
     &Settings::Replays},
    {"sound", ValueKind::OnOff, "on", "on or off",
     "off: no sound at all, the game plays silently, without the sound device\n"
     "question and without opening any sound output (over sound_device).",
     &Settings::Sound},
    {"sound_device", ValueKind::SoundDevice, "", "0 or 1 (or nothing, to be asked)",
     "The answer to the sound device question, which is then not asked:\n"
     "0 the PC speaker, 1 the sound output. Empty: the question is asked."},
    {"music_volume", ValueKind::Volume, "100", "a number from 0 to 100",
     "The music's loudness, 0 (silent) to 100 (as composed), apart from the\n"
     "system's own volume."},
    {"picture", ValueKind::Picture, "smooth", "smooth or pixels",
     "smooth: the 4:3 picture of the monitor the game was made for.\n"
     "pixels: square pixels, each a whole number of screen pixels across and\n"
     "down, as large as fits, black around."},
    Key("key.left", Action::Left, KeysHelp),  Key("key.right", Action::Right),
    Key("key.turn", Action::Turn),            Key("key.drop", Action::Drop),
    Key("key.turn_back", Action::TurnBack),   Key("key.down_one", Action::DownOne),
    Key("key.pause", Action::Pause),          Key("key.enter", Action::Enter),
    Key("key.background", Action::Background), Key("key.fullscreen", Action::FullScreen),
    Key("key.screenshot", Action::Screenshot),
    Pad("pad.left", Action::Left, ButtonsHelp), Pad("pad.right", Action::Right),
    Pad("pad.turn", Action::Turn),            Pad("pad.drop", Action::Drop),
    Pad("pad.turn_back", Action::TurnBack),   Pad("pad.down_one", Action::DownOne),
    Pad("pad.pause", Action::Pause),          Pad("pad.enter", Action::Enter),
    Pad("pad.background", Action::Background), Pad("pad.fullscreen", Action::FullScreen),
    Pad("pad.screenshot", Action::Screenshot),
};
// clang-format on
constexpr int RowCount = int(sizeof Rows / sizeof Rows[0]);

}  // namespace

// The span views a constant array of static lifetime, so callers may keep it and the pointers in
// its rows.
std::span<const SettingRow> SettingRows() { return Rows; }

namespace {

// These words go out in the JSON, so changing one changes what its reader must match. A new
// ValueKind needs a case here and in TakeValue; without one it comes out as "".
const char* KindName(ValueKind kind) {
  switch (kind) {
    case ValueKind::YesNo: return "yesno";
    case ValueKind::OnOff: return "onoff";
    case ValueKind::SoundDevice: return "sound_device";
    case ValueKind::Volume: return "volume";
    case ValueKind::Picture: return "picture";
    case ValueKind::Keys: return "keys";
    case ValueKind::Buttons: return "buttons";
  }
  return "";
}

// A JSON string of plain ASCII text, as the rows' words are.
std::string Json(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    // A quote or backslash gets a backslash before it; a control character, line breaks included,
    // turns into a space instead of an escape. Bytes above 127 pass through as they are.
    if (c == '"' || c == '\\') out += '\\';
    out += static_cast<unsigned char>(c) < 32 ? ' ' : c;
  }
  return out + '"';
}

}  // namespace

std::string SettingRowsJson() {
  // Appended piece by piece, for GCC 12's false -Wrestrict on a literal
  // and a temporary (as in SettingsMessageLine).
  std::string json = "[";
  for (const SettingRow& row : Rows) {
    // Longer than the opening "[" means a row is already in, so the comma goes between rows and
    // not before the first.
    if (json.size() > 1) json += ',';
    json += "{\"name\":";
    json += Json(row.Name);
    json += ",\"kind\":";
    json += Json(KindName(row.Kind));
    json += ",\"default\":";
    json += Json(row.Default);
    json += ",\"takes\":";
    json += Json(row.Takes);
    json += '}';
  }
  return json + "]";
}

namespace {

// Matches the name exactly, capitals included, unlike the words of a value. The pointer returned
// lies inside Rows, which lets ReadSettings turn it into an index; null means an unknown name.
const SettingRow* FindSetting(std::string_view name) {
  for (const SettingRow& row : Rows)
    if (name == row.Name) return &row;
  return nullptr;
}

// The two words of a switch, the first for on: "yes or no".
bool ReadSwitch(const SettingRow& row, std::string_view value, bool& out) {
  // Takes is both the message's wording and the grammar here, so a switch row's text must hold "
  // or " with the word for on before it. "on or off" splits at 2: the first two characters give
  // "on", and from 6 on comes "off". Capitals don't matter.
  const std::string_view takes = row.Takes;
  const size_t or_ = takes.find(" or ");
  if (SameName(value, takes.substr(0, or_))) {
    out = true;
    return true;
  }
  if (SameName(value, takes.substr(or_ + 4))) {
    out = false;
    return true;
  }
  return false;
}

// Reads one value into settings; false with why when it is not one.
bool TakeValue(const SettingRow& row, std::string_view value, int line, Settings& settings, std::string& why) {
  const std::string name = row.Name;
  // Sets why and returns false in one go, so each case can end with it; the value is shortened and
  // cleaned for display by ShownInMessage.
  auto refused = [&] {
    why = name + " takes " + row.Takes + ", not " + ShownInMessage(value);
    return false;
  };
  switch (row.Kind) {
    case ValueKind::YesNo:
    case ValueKind::OnOff: {
      bool on = false;
      if (!ReadSwitch(row, value, on)) return refused();
      // Every YesNo or OnOff row must name its Switch, as this goes through it unchecked. Given
      // may be null; only fullscreen sets it, since only there does an unset value differ from a
      // given "no".
      settings.*row.Switch = on;
      if (row.Given) settings.*row.Given = true;
      return true;
    }
    case ValueKind::SoundDevice:
      if (value.empty() || value == "0" || value == "1") {
        settings.SoundDevice = std::string(value);
        return true;
      }
      // The prompt's own answer for no sound ends the program; from a file
      // it would end every start, and only the file could stop it.
      if (value != "255") return refused();
      why = name + " 255 would end the program at every start; it takes " + row.Takes;
      return false;
    case ValueKind::Volume: {
      // At most three characters are read, so the sum stays small and the range check comes after.
      // "100" runs 1, 10, 100 and is taken; "007" gives 7; "101", "1000", "-1" and an empty value
      // are refused.
      int volume = 0;
      bool digits = !value.empty() && value.size() <= 3;
      for (size_t i = 0; digits && i < value.size(); ++i) {
        digits = value[i] >= '0' && value[i] <= '9';
        volume = volume * 10 + (value[i] - '0');
      }
      if (!digits || volume > 100) return refused();
      settings.MusicVolume = volume;
      return true;
    }
    case ValueKind::Picture:
      if (SameName(value, "smooth")) {
        settings.Picture = PictureKind::Smooth;
        return true;
      }
      if (SameName(value, "pixels")) {
        settings.Picture = PictureKind::Pixels;
        return true;
      }
      return refused();
    case ValueKind::Keys:
    case ValueKind::Buttons: {
      const bool keys = row.Kind == ValueKind::Keys;
      if (keys ? BindKeyList(settings.Bound, row.ListAction, value, line, why)
               : BindButtonList(settings.Bound, row.ListAction, value, line, why))
        return true;
      // The binding call has put its reason in why; the setting's name goes before it so the
      // message can be read alone.
      why = name + ": " + why;
      return false;
    }
  }
  return false;
}

std::string UnknownSetting(std::string_view name) {
  std::string why = "no setting is named " + ShownInMessage(name);
  // Taking the first four characters of a shorter name just yields what there is, so "key" is
  // handled without a length check. For key. and pad. names the valid actions are listed, as a
  // mistyped action is likely; the count starts at 1, leaving out action 0.
  if (name.substr(0, 4) == "key." || name.substr(0, 4) == "pad.") {
    why += " (the actions are";
    for (int a = 1; a < ActionCount; ++a) why += std::string(a > 1 ? ", " : " ") + ActionName(Action(a));
    why += ")";
  }
  return why;
}

}  // namespace

// Messages are added to the caller's vector, which is not cleared first, and come in line order.
Settings ReadSettings(std::string_view text, std::vector<SettingsMessage>& messages) {
  Settings settings;
  // One slot a row, holding the line that first gave the setting; 0 can mean "not yet" because
  // lines are numbered from 1.
  int givenOn[RowCount] = {};
  for (const SettingsLine& line : SplitSettingsLines(text)) {
    if (!line.Valid) {
      messages.push_back({line.Number, "not a setting (name = value): " + ShownInMessage(line.Text)});
      continue;
    }
    const SettingRow* known = FindSetting(line.Name);
    if (!known) {
      messages.push_back({line.Number, UnknownSetting(line.Name) + "; left out"});
      continue;
    }
    int& first = givenOn[known - Rows];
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

Settings SettingsAtStart(Settings file, const RememberedState& state, const CommandLine& line) {
  Settings settings = std::move(file);
  // FullScreen alone can't tell a file's "no" from no word at all, so the flag decides. These
  // steps go from weakest to strongest: if the file says no, the last run was full screen and the
  // command line asks for full screen, the state is passed over and the command line wins.
  if (!settings.FullScreenGiven && state.HasFullScreen) settings.FullScreen = state.FullScreen;
  if (line.FullScreenGiven) settings.FullScreen = line.FullScreen;
  if (line.PauseGiven) settings.PauseWhenInactive = line.PauseWhenInactive;
  if (line.ReplaysGiven) settings.Replays = line.Replays;
  // --no-sound and --sound-device each say both, the later of them winning.
  if (line.SoundGiven) {
    settings.Sound = line.Sound;
    settings.SoundDevice = line.SoundDevice;
  }
  return settings;
}

// Every line made is blank or starts with "#", so reading this text back gives plain defaults and
// no messages.
std::string DefaultSettingsText() {
  std::string text =
      "# blockwell's settings. One setting a line, \"name = value\"; a line that\n"
      "# starts with # is a comment. Each setting below stands at its default,\n"
      "# commented out: take away its # and change the value. The game made this\n"
      "# file and never writes it again; an option on the command line wins over\n"
      "# what it says. Every setting: docs/settings.md, or blockwell(6).\n";
  for (const SettingRow& row : Rows) {
    if (*row.Help) {
      text += "\n# ";
      // Each break inside the help starts a new comment line; without the "# " the rest of the
      // help would be read as settings.
      for (const char* c = row.Help; *c; ++c) text += *c == '\n' ? std::string("\n# ") : std::string(1, *c);
      text += '\n';
    }
    text += std::string("# ") + row.Name + " =";
    // A row with an empty default ends at "=", as in "# key.left =", with no space trailing.
    if (*row.Default) text += std::string(" ") + row.Default;
    text += '\n';
  }
  return text;
}
