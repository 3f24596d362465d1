// The page put away (web_inactive.cpp): the game held while the page is
// hidden, frozen or has lost the focus, and the music with it.
#pragma once

#include <cstdint>

// Watches the page's visibility, focus and freezing; ?pause=no turns it off.
void StartInactive();
// The player's setting: whether the game waits while the page is put away.
void PauseWhenAway(bool on);
// A sleep that was due at `due` woke at `now`: much later, and the page was
// frozen meanwhile, which holds the game for that time after the fact.
void HoldLateWake(int64_t due, int64_t now);
