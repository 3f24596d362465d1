// The player's settings in the page (web_settings.cpp): the same lines as
// the desktop's blockwell.ini, kept in the page's storage by its settings
// panel (page/blockwell-settings.js), read and checked by the desktop's own
// reading, and taken at once whenever the panel stores them.
#pragma once

#include <cstdint>

#include "platform/key_bindings.h"
#include "platform/web/web_keymap.h"

// Takes the settings stored, and starts holding the game while the page is
// hidden (unless the settings say otherwise). Before anything of the game.
void StartSettings();

// The music's volume, 0..100.
int MusicVolume();

// A key going down, as the settings bind it: action and key are made the
// bound action's where the settings bind the key, and stand otherwise (a
// key not bound, one pressed with Ctrl, Alt or the system key, one that
// types pressed with Shift, every key while a name is typed), as on the
// desktop.
void BindPageKey(const char* code, KeyModifiers mods, KeyAction& action, BiosKey& key);
// The name entry begins and ends (StartTextEntry, EndTextEntry).
void SettingsTextEntry(bool on);

// The keys go to a field of the page (the settings panel's), not to the game.
bool KeysGoToThePage();
