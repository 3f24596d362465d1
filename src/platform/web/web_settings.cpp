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
#include "platform/web/web_machine.h"
#include "platform/web/web_settings.h"

namespace {

constexpr const char* SettingsKey = "blockwell.ini";
constexpr const char* StateKey = "blockwell.state";

Settings Taken;

// Far more than any settings; the desktop refuses a larger file too.
constexpr int LargestText = 65536;
char Text[LargestText];

// The page's storage, where the browser gives one; nothing where it does
// not (some private windows): the settings are then the defaults. The text
// is copied into Text, "" when there is none or it is too large.
// clang-format off
EM_JS(void, CopyStoredText, (const char* key, char* out, int size), {
  let text = null;
  try {
    text = window.localStorage.getItem(UTF8ToString(key));
  } catch (e) {
  }
  if (text === null || lengthBytesUTF8(text) >= size) text = "";
  stringToUTF8(text, out, size);
});
EM_JS(void, StoreText, (const char* key, const char* text), {
  try {
    window.localStorage.setItem(UTF8ToString(key), UTF8ToString(text));
  } catch (e) {
  }
});
// clang-format on

const char* Stored(const char* key) {
  CopyStoredText(key, Text, LargestText);
  return Text;
}

// What the panel may ask: to check a text (copied into Text) as the desktop
// checks its file, and to take the text it stored; and the settings' rows,
// which its fields and its list go by. The panel is told they are there.
// clang-format off
EM_JS(void, OfferSettings, (char* text, int size, const char* rows), {
  Module.blockwellSettings = {
    check: (lines) => {
      if (lengthBytesUTF8(lines) >= size) return '0: larger than 64 KiB, so no settings';
      stringToUTF8(lines, text, size);
      return UTF8ToString(_blockwell_check_settings());
    },
    take: () => _blockwell_take_settings(),
    rows: JSON.parse(UTF8ToString(rows)),
  };
  window.dispatchEvent(new Event('blockwell-settings'));
});
// clang-format on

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
}

void StartSettings() {
  std::vector<SettingsMessage> messages;
  Taken = ReadSettings(Stored(SettingsKey), messages);
  for (const SettingsMessage& m : messages) std::fprintf(stderr, "%s\n", SettingsMessageLine("settings", m).c_str());
  InputSetBindings(Taken.Bound);
  PauseWhenAway(Taken.PauseWhenInactive);
  OfferSettings(Text, LargestText, SettingRowsJson().c_str());
}

int MusicVolume() { return Taken.MusicVolume; }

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
