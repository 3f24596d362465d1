// The picture on the real machine: the graphics mode opens the window,
// and presents (platform/presents.h) show the framebuffer through the
// palette in it, by the graphics card's renderer (sdl_renderer_picture)
// or, where there is only a software rasteriser, the game's own stretch
// (sdl_surface_picture). The picture's part of platform/backend.h.
//
// BLOCKWELL_PICTURE=renderer or software takes that path whatever the
// machine has (for tests and benchmarks); unset, the machine decides.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/settings_file.h"

union SDL_Event;
struct SDL_Window;

void ClosePicture();
// The game's window; null while the picture is closed.
SDL_Window* PictureWindow();
// "renderer" or "software", once the picture is open; "" before.
const char* PicturePath();

// A window or render event that concerns the picture.
void HandlePictureEvent(const SDL_Event& event);
void ToggleFullScreen();
// The settings' picture: smooth (the default) or square pixels, on either
// path, from the next present on.
void SetPictureKind(PictureKind kind);

// The window's pixels as the picture draws them (32-bit ARGB), w x h of
// them; for checks.
bool ReadWindowPixels(std::vector<uint32_t>& pixels, int& w, int& h);
