// Any bytes as the player's blockwell.ini and as the state file beside it:
// read, every line it cannot take named, and the state written back out
// reads the same.
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/remembered_state.h"
#include "platform/settings_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::vector<SettingsMessage> messages;
  const Settings settings = ReadSettings(text, messages);
  for (const SettingsMessage& m : messages) {
    // What is said goes to a terminal: printable ASCII only, a line each.
    for (char c : SettingsMessageLine("blockwell.ini", m))
      if (c < 32 || c > 126) std::abort();
  }
  if (settings.MusicVolume < 0 || settings.MusicVolume > 100) std::abort();
  RememberedState state;
  std::string why;
  if (ReadRememberedState(text, state, why)) {
    RememberedState again;
    if (!ReadRememberedState(RememberedStateText(state), again, why)) std::abort();
    if (again.HasMenu != state.HasMenu || again.BlockStyle != state.BlockStyle ||
        again.WindowWidth != state.WindowWidth || again.FullScreen != state.FullScreen ||
        again.NoSoundWarned != state.NoSoundWarned)
      std::abort();
  }
  return 0;
}
