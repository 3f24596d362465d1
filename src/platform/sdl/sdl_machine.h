// What the files of the SDL platform share among themselves.
#pragma once

#include <cstdint>
#include <vector>

union SDL_Event;
struct SDL_Window;

// ---- Start-up and the way out (sdl_process.cpp) ----

// The platform's own start-up, before the game's: SDL's signal handling
// off (Ctrl+C is ours), SIGINT and SIGTERM caught.
void StartPlatform();
// Takes the orderly way out when Ctrl+C, Ctrl+Break, SIGINT, SIGTERM or the
// window's close has asked for it (RequestInterrupt, platform/interrupts.h).
// Cheap: called at every poll.
void CheckInterrupt();

// ---- Time (sdl_time.cpp) ----

// Microseconds of a steady clock.
int64_t MicrosNow();
void SleepMicros(int64_t micros);

// ---- The picture (sdl_window.cpp) ----

// One VGA frame, 1/70 s.
constexpr int64_t FrameMicros = 1000000 / 70;

bool PictureOpen();
// Shows the framebuffer now, unless neither it nor the palette changed.
void PresentPicture(int64_t now);
// Returns when the window shows everything presented so far (a present
// returns once the picture is sent, while the X server may still draw it).
void FinishPicture();
// Shows it when a frame has passed since the last present, or a key was
// taken since (its effect is on the screen by the time the game asks again).
void PresentIfDue(int64_t now);
void ShowSoon();
// The X server connection, -1 when the window is not on X11.
int EventConnection();
int XServerConnection(SDL_Window* window);  // sdl_xconnection.cpp
// True once after an update, which may have left events in the client's queue.
bool TakeEventsHeld();
int64_t NextPresentAt();
void HandleWindowEvent(const SDL_Event& event);
void ToggleFullScreen();
void WriteScreenshot();
void ClosePicture();
// The window's pixels as shown (32-bit), w x h of them; for checks.
bool ReadWindowPixels(std::vector<uint32_t>& pixels, int& w, int& h);

// ---- Keys (sdl_keys.cpp) ----

// Takes every pending event, and the keyboard's repeats that are due.
void PumpEvents(int64_t now);
void HandleEvent(const SDL_Event& event, int64_t now);
// Sleeps until then, or until an event comes, which is taken.
void WaitForEventUntil(int64_t until);
