// Where the player's settings file is and where the state file goes: the
// rules, pure, and the system's own folder for them (posix/, win32/).
#pragma once

#include <string>

constexpr const char* SettingsFileName = "blockwell.ini";

// The XDG rule for the settings' folder: $XDG_CONFIG_HOME/blockwell, or
// ~/.config/blockwell when that is unset, empty or not an absolute path.
// "" when HOME is no absolute path either.
std::string XdgSettingsFolder(const char* configHome, const char* home);

// The state file beside a settings file, named after it: blockwell.ini
// keeps its state in blockwell.state, another.ini in another.state, a name
// without ".ini" in that name and ".state".
std::string StateFileFor(const std::string& settingsFile);

// ---- The system's ----

// The full name of the settings file on this system: in the XDG folder on
// POSIX systems, in %APPDATA%\blockwell on Windows. "" with why when there
// is no such folder to be had.
std::string SystemSettingsFile(std::string& why);
// Makes the folder of the settings file, with the folders above it that
// are missing, for the player alone. False with why.
bool MakeSettingsFolder(const std::string& settingsFile, std::string& why);
