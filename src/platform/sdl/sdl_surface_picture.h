// The picture stretched by the game itself into the window's own surface,
// where the only renderer would be a software rasteriser (no graphics card,
// or a virtual X server): the same crisp stretch a card gives, done once
// per changed row, with no rasteriser's overhead around it.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/changed_rows.h"
#include "platform/settings_file.h"

struct SDL_Window;

bool OpenSurfacePicture(SDL_Window* window);
void CloseSurfacePicture();

// How the picture fills the window (smooth by default); the next draw
// shows it so, whole.
void SetSurfacePictureKind(PictureKind kind);

// The surface's pixel for each palette entry's 8-bit red, green and blue.
uint32_t SurfaceColour(uint8_t r, uint8_t g, uint8_t b);
// Shows the picture: the window rows that show a changed row of
// ShownPicture are drawn (colours from SurfaceColour) and sent. With all,
// everything, and the bars around it black.
void DrawSurfacePicture(const ChangedRows& changed, const uint32_t* colours, bool all);
// True when the window surface was made anew (a new size): the colours may
// be in a new format, and everything must be drawn.
bool SurfaceChanged();
// The window's pixels as sent (ARGB), for checks.
bool ReadSurfacePixels(std::vector<uint32_t>& pixels, int& w, int& h);
