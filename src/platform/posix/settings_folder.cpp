// The settings' folder on POSIX systems: the XDG configuration folder.
#include "platform/settings_place.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

std::string SystemSettingsFile(std::string& why) {
  const char* home = std::getenv("HOME");
  // Without HOME (a service's bare environment) the password entry knows it.
  if (!home || !*home) {
    const passwd* entry = getpwuid(getuid());
    home = entry ? entry->pw_dir : nullptr;
  }
  const std::string folder = XdgSettingsFolder(std::getenv("XDG_CONFIG_HOME"), home);
  if (folder.empty()) {
    why = "neither XDG_CONFIG_HOME nor HOME names a folder";
    return "";
  }
  return folder + "/" + SettingsFileName;
}

bool MakeSettingsFolder(const std::string& settingsFile, std::string& why) {
  const size_t slash = settingsFile.rfind('/');
  if (slash == std::string::npos || slash == 0) return true;
  const std::string folder = settingsFile.substr(0, slash);
  // Each folder from the top down; those there already are left as they are.
  for (size_t at = folder.find('/', 1);; at = folder.find('/', at + 1)) {
    const std::string part = folder.substr(0, at);
    if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
      why = "cannot make " + part + ": " + std::strerror(errno);
      return false;
    }
    if (at == std::string::npos) break;
  }
  struct stat about;
  if (stat(folder.c_str(), &about) != 0 || !S_ISDIR(about.st_mode)) {
    why = folder + " is not a folder";
    return false;
  }
  return true;
}
