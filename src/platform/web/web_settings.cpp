// The player's settings in the page. The panel (page/blockwell-settings.js)
// keeps them in the page's own storage as the text of a blockwell.ini and
// asks this file to check a text before it stores it and to take it after;
// the picture's kind is the page's style, which the panel sets itself. The
// menu's choices are remembered in the page's storage too, as the
// desktop's state file remembers them.
#include <emscripten.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/audio_volume.h"
#include "platform/input.h"
#include "platform/remembered.h"
#include "platform/remembered_state.h"
#include "platform/settings_file.h"
#include "platform/web/web_inactive.h"
#include "platform/web/web_audio.h"
#include "platform/web/web_settings.h"

// The page's side (page/library-settings.js).
extern "C" {
void CopyStoredText(const char* key, char* out, int size);
void StoreText(const char* key, const char* text);
void OfferSettings(char* text, int size, const char* rows);
}

namespace {

constexpr const char* SettingsKey = "blockwell.ini";
constexpr const char* StateKey = "blockwell.state";

Settings Taken;

// Far more than any settings; the desktop refuses a larger file too.
constexpr int LargestText = 65536;
char Text[LargestText];

const char* Stored(const char* key) {
  CopyStoredText(key, Text, LargestText);
  return Text;
}

// clang-format off
EM_JS(int, FieldHasFocus, (), {
  const field = document.activeElement;
  return field && field.closest && field.closest('#settings') && field.matches('input, textarea, select, button') ? 1 : 0;
});
// clang-format on

// The lines that cannot be taken, each "LINE: text", one a line.
std::string Said(const std::vector<SettingsMessage>& messages) {
  std::string said;
  for (const SettingsMessage& m : messages) said += std::to_string(m.Line) + ": " + m.Text + "\n";
  return said;
}

}  // namespace

// The lines of the text in Text the desktop would not take, "LINE: why"
// each, one a line.
extern "C" EMSCRIPTEN_KEEPALIVE const char* blockwell_check_settings() {
  static std::string said;
  std::vector<SettingsMessage> messages;
  ReadSettings(Text, messages);
  said = Said(messages);
  return said.c_str();
}

// The panel stored a text: its settings are taken at once.
extern "C" EMSCRIPTEN_KEEPALIVE void blockwell_take_settings() {
  std::vector<SettingsMessage> messages;
  Taken = ReadSettings(Stored(SettingsKey), messages);
  InputSetBindings(Taken.Bound);
  PauseWhenAway(Taken.PauseWhenInactive);
  SetMusicVolume(Taken.MusicVolume);
}

void StartSettings() {
  std::vector<SettingsMessage> messages;
  Taken = ReadSettings(Stored(SettingsKey), messages);
  for (const SettingsMessage& m : messages) std::fprintf(stderr, "%s\n", SettingsMessageLine("settings", m).c_str());
  InputSetBindings(Taken.Bound);
  PauseWhenAway(Taken.PauseWhenInactive);
  SetMusicVolume(Taken.MusicVolume);
  OfferSettings(Text, LargestText, SettingRowsJson().c_str());
}

bool KeysGoToThePage() { return FieldHasFocus() != 0; }

bool RecallMenuChoices(MenuChoices& choices) {
  RememberedState state;
  std::string why;
  if (!ReadRememberedState(Stored(StateKey), state, why) || !state.HasMenu) return false;
  choices = MenuChoices{state.BlockStyle, state.BackgroundStyle, state.StartLevel};
  return true;
}

void RememberMenuChoices(const MenuChoices& choices) {
  RememberedState state;
  state.HasMenu = true;
  state.BlockStyle = choices.BlockStyle;
  state.BackgroundStyle = choices.BackgroundStyle;
  state.StartLevel = choices.StartLevel;
  StoreText(StateKey, RememberedStateText(state).c_str());
}
