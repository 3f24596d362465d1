// What the files of the browser platform share among themselves.
#pragma once

#include <cstdint>

// ---- Time (web_time.cpp) ----

// Microseconds of the page's steady clock.
int64_t MicrosNow();
// Gives the page its turn until then, and returns no earlier: keys, the
// sound and the browser's own work go on meanwhile.
void SleepUntilExact(int64_t until);
// Gives the page its turn until about then, or until a key comes. A few
// milliseconds late is no harm to the callers.
void SleepUntilKey(int64_t until);

// ---- The picture (web_picture.cpp) ----

// One VGA frame, 1/70 s.
constexpr int64_t FrameMicros = 1000000 / 70;

bool PictureOpen();
// Shows the framebuffer now, unless neither it nor the palette changed.
void PresentPicture(int64_t now);
// Shows it when a frame has passed since the last present, or a key was
// taken since (its effect is on the screen by the time the game asks again).
void PresentIfDue(int64_t now);
void ShowSoon();
int64_t NextPresentAt();
// True when a present would change what the canvas shows.
bool PresentWaiting();
void ClosePicture();
void ToggleFullScreen();
// The picture as a PNG file, handed to the browser as a download.
void OfferScreenshot();

// ---- Keys (web_keys.cpp) ----

void StartKeys();
// The keyboard's repeats that are due, the sound fed and the table kept.
void PumpEvents(int64_t now);

// ---- Sound (web_audio.cpp) ----

// Keeps the sound output's queue filled some way ahead.
void FeedAudio();
// The longest a wait for a key sleeps: the sound is fed at least this often.
constexpr int64_t AudioFeedMicros = 80000;

// ---- Files (web_files.cpp) ----

// The table from the browser's storage into the game's folder, and the
// folder made current. Before anything of the game runs.
void StartFiles();
// Hands the table to the browser's storage when the game has saved it.
void KeepTableIfChanged(int64_t now);
void KeepTableNow();

// ---- The process (web_process.cpp) ----

// Ctrl+C or Ctrl+Break asked for the way out.
void RequestInterrupt();
// Takes the orderly way out when it was asked for. Cheap: called at every poll.
void CheckInterrupt();
