// What the files of the browser platform share among themselves.
#pragma once

#include <cstdint>

// ---- Time (web_time.cpp) ----

// Microseconds of the page's steady clock, rounded up (BackendMicros).
int64_t MicrosNow();

// ---- The picture (web_picture.cpp) ----

void ClosePicture();
void ToggleFullScreen();
// The picture as a PNG file, handed to the browser as a download.
void OfferScreenshot();

// ---- Keys (web_keys.cpp) ----

void StartKeys();

// ---- Sound (web_audio.cpp) ----

// Keeps the sound output's queue filled some way ahead.
void FeedAudio();
// The longest a sleep goes on without the sound fed.
constexpr int64_t AudioFeedMicros = 80000;

// ---- Files (web_files.cpp) ----

// The table from the browser's storage into the game's folder, and the
// folder made current. Before anything of the game runs.
void StartFiles();
// Hands the table to the browser's storage when the game has saved it.
void KeepTableIfChanged(int64_t now);
void KeepTableNow();
