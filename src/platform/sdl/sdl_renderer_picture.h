// The picture through SDL's renderer, where it is a graphics card's: the
// 320 x 200 picture in a streaming texture, stretched by whole pixels
// (nearest) into a target texture a whole multiple larger, which is shrunk
// smoothly (linear) into the window's 4:3 rectangle, black bars around it.
// Crisp pixels at any window size, and the card does all the stretching.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/changed_rows.h"
#include "platform/settings_file.h"

struct SDL_Window;

enum class RendererFound {
  Card,        // ready to draw
  Rasteriser,  // only a software rasteriser there: closed again, unless taken anyway
  None,        // no renderer at all
};

// False where the machine plainly has no graphics card, so that a renderer
// could only be a software rasteriser: then it is not even tried, since
// loading one (a compiler for its shaders among it) to ask costs a tenth
// of a second and tens of megabytes. True where it cannot tell.
bool MayHaveGraphicsCard();

// Makes the renderer and its textures. A software rasteriser (SDL's own,
// or an OpenGL driver drawing on the processor: llvmpipe, softpipe, swrast)
// is taken only when anyRasteriser says so.
RendererFound OpenRendererPicture(SDL_Window* window, bool anyRasteriser);
void CloseRendererPicture();
const char* RendererName();

// Shows the picture: the changed rows (of ShownPicture, in colours, one
// 32-bit ARGB pixel per palette entry) go into the texture, then the whole
// window is drawn anew. With all, every row goes up.
void DrawRendererPicture(const ChangedRows& changed, const uint32_t* colours, bool all);
// How the picture fills the window (smooth by default); the next draw
// shows it so.
void SetRendererPictureKind(PictureKind kind);
// The textures are gone with the graphics device (SDL_RENDER_DEVICE_RESET):
// made anew, and the next draw sends everything.
void ResetRendererPicture();
// The window's pixels as the last picture draws them (ARGB), for checks.
bool ReadRendererPixels(std::vector<uint32_t>& pixels, int& w, int& h);
