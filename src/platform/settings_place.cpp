#include "platform/settings_place.h"

namespace {

// An absolute folder with one "/" after it.
std::string Under(const char* folder) {
  std::string under = folder;
  while (under.size() > 1 && under.back() == '/') under.pop_back();
  if (under.back() != '/') under += '/';
  return under;
}

}  // namespace

std::string XdgSettingsFolder(const char* configHome, const char* home) {
  // A relative XDG_CONFIG_HOME is ignored, as the XDG base directory rules
  // have it: it would name a folder that moves with where the game started.
  if (configHome && configHome[0] == '/') return Under(configHome) + "blockwell";
  if (home && home[0] == '/') return Under(home) + ".config/blockwell";
  return "";
}

std::string StateFileFor(const std::string& settingsFile) {
  const std::string ini = ".ini";
  if (settingsFile.size() > ini.size() && settingsFile.compare(settingsFile.size() - ini.size(), ini.size(), ini) == 0)
    return settingsFile.substr(0, settingsFile.size() - ini.size()) + ".state";
  return settingsFile + ".state";
}
