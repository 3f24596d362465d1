// The player's settings in the page (web_settings.cpp): the same lines as
// the desktop's blockwell.ini, kept in the page's storage by its settings
// panel (page/blockwell-settings.js), read and checked by the desktop's own
// reading, and taken at once whenever the panel stores them.
#pragma once

// Takes the settings stored (the keys and buttons they bind go to the
// press path, input.h), and starts holding the game while the page is
// hidden (unless the settings say otherwise). Before anything of the game.
void StartSettings();

// The keys go to a field of the page (the settings panel's), not to the game.
bool KeysGoToThePage();
