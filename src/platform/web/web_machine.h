// What the files of the browser platform share among themselves.
#pragma once

#include <cstdint>

#include "platform/keymap.h"

// ---- The page put away (web_inactive.cpp) ----

// Watches the page's visibility, focus and freezing; ?pause=no turns it off.
void StartInactive();
// The player's setting: whether the game waits while the page is put away.
void PauseWhenAway(bool on);
// A sleep that was due at `due` woke at `now`: much later, and the page was
// frozen meanwhile, which holds the game for that time after the fact.
void HoldLateWake(int64_t due, int64_t now);

// ---- The picture (web_picture.cpp) ----

void ClosePicture();
void ToggleFullScreen();
// The picture as a PNG file, handed to the browser as a download.
void OfferScreenshot();
// The screen kept awake while the game's passes come (a game runs) and the
// page is shown, let go otherwise. Looked at on every wake-up.
void KeepScreenAwake(int64_t now);

// ---- Keys (web_keys.cpp), the page's buttons (web_touch.cpp), game controllers (web_gamepad.cpp) ----

void StartKeys();
void StartTouch();
void StartGamepads();
// A button of the page's went down: it gives its key and repeats it while
// held, as a key does. id tells held buttons apart for the typematic:
// ButtonIds and up, above every key's and controller's. While a name is
// typed only a button that gives Enter gives anything.
constexpr int ButtonIds = 1 << 30;
void PressButton(int id, BiosKey key, int64_t now);
void ReleaseButton(int id);
// A character typed into the page's name field: printable ASCII, Backspace
// (8) or Enter (13); anything else is dropped.
void TypeCharacter(uint8_t c);

// ---- Sound (web_audio.cpp) ----

// Keeps the sound output's queue filled some way ahead.
void FeedAudio();
// The longest a sleep goes on without the sound fed.
constexpr int64_t AudioFeedMicros = 80000;
// While held, nothing is made or played: the music stands where it was.
void AudioHold(bool held);

// ---- Files (web_files.cpp, web_record_files.cpp) ----

// The game's copy of the table kept in the browser's storage.
constexpr const char* StoredTable = "/game/his.dat";
// The table from the browser's storage into the game's folder, and the
// folder made current. Before anything of the game runs.
void StartFiles();
// Waits for the lock every tab of the page shares, then puts the stored
// table in place of the game's copy. False when the page keeps no table.
bool LockStoredTable();
// Stores the game's copy, then lets the lock go; false when it could not be
// stored.
bool StoreTableAndUnlock();
void UnlockStoredTable();

// ---- The page itself (web_process.cpp) ----

// One line for the player in the page's footer, beside the others.
void SayOnPage(const char* line);
