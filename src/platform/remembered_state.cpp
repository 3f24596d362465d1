/*
 * Turns the remembered state into "name = value" lines and back, working on text alone. Reading is
 * all or nothing: each line is matched by name and parsed into a local copy, and the caller gets
 * that copy only after the last line and the check on the menu's numbers have passed. Writing puts
 * out a line only for what the state has.
 */
#include "platform/remembered_state.h"

#include "platform/settings_text.h"

namespace {

// A whole number within its bounds, digits only (a minus sign first where
// lowest is below 0).
bool ReadNumber(std::string_view text, int lowest, int highest, int& out) {
  bool negative = !text.empty() && text.front() == '-' && lowest < 0;
  if (negative) text.remove_prefix(1);
  // At most six digits, so value never passes 999999 and cannot overflow; "0000001" is refused for
  // its length alone.
  if (text.empty() || text.size() > 6) return false;
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  // Negated before the bounds are checked: "-32768" gathers 32768, which is above highest until
  // its sign is back.
  if (negative) value = -value;
  if (value < lowest || value > highest) return false;
  out = value;
  return true;
}

// A window's size, "960x720".
bool ReadSize(std::string_view text, int& w, int& h) {
  const size_t x = text.find('x');
  // Split at the first x: "960x720" gives 960 and 720, while "960x720x2" fails because "720x2" is
  // not all digits.
  return x != std::string_view::npos && ReadNumber(text.substr(0, x), 1, 65535, w) &&
         ReadNumber(text.substr(x + 1), 1, 65535, h);
}

// The no-sound warning's line, "no_sound_warned = yes": false when the line
// is another's or not as written here. Only a warning seen is kept.
bool ReadNoSoundWarned(const SettingsLine& line, RememberedState& read) {
  if (line.Name != "no_sound_warned" || read.NoSoundWarned || line.Value != "yes") return false;
  read.NoSoundWarned = true;
  return true;
}

}  // namespace

bool ReadRememberedState(std::string_view text, RememberedState& state, std::string& why) {
  // Emptied first, so a failure further down leaves the caller with defaults, not with half a
  // file.
  state = RememberedState{};
  RememberedState read;
  bool block = false, background = false, level = false;
  for (const SettingsLine& line : SplitSettingsLines(text)) {
    int a = 0;
    bool fine = false;
    if (!line.Valid) {
      // no name and value
    } else if (line.Name == "fullscreen" && !read.HasFullScreen) {
      fine = read.HasFullScreen = line.Value == "yes" || line.Value == "no";
      read.FullScreen = line.Value == "yes";
    } else if (line.Name == "window" && !read.HasWindowSize) {
      fine = read.HasWindowSize = ReadSize(line.Value, read.WindowWidth, read.WindowHeight);
    } else if (line.Name == "block_style" && !block) {
      // The bounds are those of int16_t, so the cast below loses nothing.
      fine = block = ReadNumber(line.Value, -32768, 32767, a);
      read.BlockStyle = int16_t(a);
    } else if (line.Name == "background_style" && !background) {
      fine = background = ReadNumber(line.Value, -32768, 32767, a);
      read.BackgroundStyle = int16_t(a);
    } else if (line.Name == "start_level" && !level) {
      fine = level = ReadNumber(line.Value, -32768, 32767, a);
      read.StartLevel = int16_t(a);
    } else {
      // Unknown names and second copies of the names above end up here too, and are refused
      // because the name does not match.
      fine = ReadNoSoundWarned(line, read);
    }
    if (!fine) {
      why = "line " + std::to_string(line.Number) + " is " + ShownInMessage(line.Text);
      return false;
    }
  }
  // The menu's three are left together; one without the others is no
  // file this game wrote.
  if (block || background || level) {
    if (!(block && background && level)) {
      why = "the menu's choices are not all there";
      return false;
    }
    read.HasMenu = true;
  }
  state = read;
  return true;
}

std::string RememberedStateText(const RememberedState& state) {
  std::string text =
      "# What blockwell remembers from one run to the next; it writes this file\n"
      "# itself. Your own settings go in blockwell.ini beside it.\n";
  if (state.HasFullScreen) text += std::string("fullscreen = ") + (state.FullScreen ? "yes" : "no") + "\n";
  if (state.HasWindowSize)
    text += "window = " + std::to_string(state.WindowWidth) + "x" + std::to_string(state.WindowHeight) + "\n";
  if (state.HasMenu) {
    text += "block_style = " + std::to_string(state.BlockStyle) + "\n";
    text += "background_style = " + std::to_string(state.BackgroundStyle) + "\n";
    text += "start_level = " + std::to_string(state.StartLevel) + "\n";
  }
  // Left out when false, since the reader accepts no value but yes.
  if (state.NoSoundWarned) text += "no_sound_warned = yes\n";
  return text;
}
