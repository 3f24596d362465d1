// The picture on the real machine: the graphics mode opens the window,
// and presents show the framebuffer through the palette in it, by the
// graphics card's renderer (sdl_renderer_picture) or, where there is only
// a software rasteriser, the game's own stretch (sdl_surface_picture).
//
// BLOCKWELL_PICTURE=renderer or software takes that path whatever the
// machine has (for tests and benchmarks); unset, the machine decides.
#pragma once

#include <cstdint>
#include <vector>

union SDL_Event;
struct SDL_Window;

// One VGA frame, 1/70 s: presents come no closer together than this.
constexpr int64_t FrameMicros = 1000000 / 70;

bool PictureOpen();
void ClosePicture();
// The game's window; null while the picture is closed.
SDL_Window* PictureWindow();
// "renderer" or "software", once the picture is open; "" before.
const char* PicturePath();

// Shows the framebuffer now, unless neither it nor the palette changed.
void PresentPicture(int64_t now);
// Shows it when a frame has passed since the last present that showed
// something, or a key was taken since (its effect is on the screen by the
// time the game asks again).
void PresentIfDue(int64_t now);
void ShowSoon();
int64_t NextPresentAt();
// Something is still to be shown at the next present that is due.
bool PresentWaiting();
// The next present draws everything (the window was uncovered or resized).
void RedrawWholePicture();
// A window or render event that concerns the picture.
void HandlePictureEvent(const SDL_Event& event);
void ToggleFullScreen();

// The window's pixels as the picture draws them (32-bit ARGB), w x h of
// them; for checks.
bool ReadWindowPixels(std::vector<uint32_t>& pixels, int& w, int& h);
