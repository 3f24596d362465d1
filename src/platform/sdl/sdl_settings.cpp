/*
 * Turns the command line, the settings file and the remembered state into the settings a run
 * begins with. TakeSettings picks the file, has ReadSettingsFile and ReadStateFile load the two,
 * starts the remembering, shows the messages gathered and merges everything through
 * SettingsAtStart. A settings file that is missing or cannot be read does not stop the start: the
 * defaults stand in for it. Trouble with reading the settings goes into a box as well, trouble
 * with the state to standard error alone.
 */
#include "platform/sdl/sdl_settings.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/remembered_state.h"
#include "platform/sdl/sdl_remembered.h"
#include "platform/sdl/sdl_window.h"
#include "platform/settings_file.h"
#include "platform/settings_place.h"
#include "platform/system.h"
#include "platform/whole_file.h"

namespace {

// Far more than any file of settings; a larger one is something else.
constexpr size_t LargestFile = 65536;

const char* WhyNotRead(WholeFile result) {
  switch (result) {
    case WholeFile::NotAFile: return "it is a folder or a device, not a file";
    // The size in this text is LargestFile, 64 * 1024 = 65536 bytes: the two must change together.
    case WholeFile::TooLarge: return "it is larger than 64 KiB, so no settings file";
    case WholeFile::Unreadable: return "it cannot be read";
    case WholeFile::OutOfMemory: return "there is no memory for it";
    default: return "";
  }
}

}  // namespace

Settings ReadSettingsFile(const std::string& file, bool usualPlace, std::vector<std::string>& said, bool make) {
  Settings settings;
  void* data = nullptr;
  size_t size = 0;
  const WholeFile result = ReadWholeFile(file.c_str(), LargestFile, data, size);
  if (result == WholeFile::Read) {
    std::vector<SettingsMessage> messages;
    settings = ReadSettings(std::string_view(static_cast<const char*>(data), size), messages);
    // The view given to ReadSettings points into this buffer, so it is freed only after the
    // parsing.
    std::free(data);
    for (const SettingsMessage& m : messages) said.push_back(SettingsMessageLine(file, m));
    return settings;
  }
  // An empty file gives the defaults and is left empty: the default text is written only where the
  // file is missing.
  if (result == WholeFile::Empty) return settings;
  if (result != WholeFile::Missing) {
    said.push_back("blockwell: cannot read the settings in " + file + ": " + WhyNotRead(result) +
                   "; every setting keeps its default");
    return settings;
  }
  if (!make) return settings;
  std::string why;
  if (usualPlace && !MakeSettingsFolder(file, why)) {
    std::fprintf(stderr, "blockwell: no settings file made: %s\n", why.c_str());
    return settings;
  }
  const std::string text = DefaultSettingsText();
  // Only Failed is reported: a file that has appeared since the read is no error.
  if (WriteWholeFile(file.c_str(), text.data(), text.size(), false, why) == FileWrite::Failed)
    std::fprintf(stderr, "blockwell: cannot make the settings file %s (%s)\n", file.c_str(), why.c_str());
  return settings;
}

RememberedState ReadStateFile(const std::string& file) {
  RememberedState state;
  void* data = nullptr;
  size_t size = 0;
  const WholeFile result = ReadWholeFile(file.c_str(), LargestFile, data, size);
  std::string why;
  if (result == WholeFile::Read) {
    const bool read = ReadRememberedState(std::string_view(static_cast<const char*>(data), size), state, why);
    std::free(data);
    if (read) return state;
  } else if (result == WholeFile::Missing || result == WholeFile::Empty) {
    // A first run has no state yet, so nothing is printed.
    return state;
  } else {
    why = WhyNotRead(result);
  }
  std::fprintf(stderr, "blockwell: %s is damaged (%s); the game starts from its first values\n", file.c_str(),
               why.c_str());
  return state;
}

namespace {

// Each line on standard error, and all of them in one box for a player who
// started the game from a desktop (it waits for them to be read, then the
// game goes on).
void Say(const std::vector<std::string>& said) {
  if (said.empty()) return;
  std::string box;
  constexpr size_t Shown = 12;
  for (size_t i = 0; i < said.size(); ++i) {
    std::fprintf(stderr, "%s\n", said[i].c_str());
    if (i < Shown) box += said[i] + "\n";
  }
  std::fflush(stderr);
  // With 15 messages the box shows 12 and then "... and 3 more"; standard error has had all 15.
  if (said.size() > Shown) box += "... and " + std::to_string(said.size() - Shown) + " more\n";
  box += "The game starts with the rest.";
  ShowErrorMessage("blockwell: settings", box.c_str());
}

}  // namespace

Settings TakeSettings(const CommandLine& line) {
  std::vector<std::string> said;
  std::string file = line.SettingsFile, why;
  // Taken before file is filled in below, after which a named file and the usual one look the
  // same.
  const bool usualPlace = file.empty();
  // Replays are watched and verified by scripts too, which leave no files.
  const bool keep = line.Action != CommandLineAction::Watch && line.Action != CommandLineAction::Verify;
  if (usualPlace) file = SystemSettingsFile(why);
  Settings settings;
  RememberedState state;
  if (file.empty()) {
    std::fprintf(stderr, "blockwell: no settings are read or kept: %s\n", why.c_str());
  } else {
    settings = ReadSettingsFile(file, usualPlace, said, keep);
    const std::string stateFile = StateFileFor(file);
    if (!line.Fresh) state = ReadStateFile(stateFile);
    // Watching and verifying still start from the state read, but without this call
    // RecallNoSoundWarned and RecallMenuChoices answer false and nothing is written.
    if (keep) StartRemembered(stateFile, state);
  }
  Say(said);

  if (state.HasWindowSize) SetWindowSizeAtStart(state.WindowWidth, state.WindowHeight);
  return SettingsAtStart(settings, state, line);
}
