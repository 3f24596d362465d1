// The picture stretched by the X server itself (XRender): per present we
// only turn the changed 320 x 200 indices into true colour in a shared-memory
// image; the server scales it, nearest neighbour to a whole-number pre-scale,
// then smoothly to the picture's rectangle. On its own file because the X11
// headers bring names (Window, Display, Picture) that clash with ours.
// When anything it needs is missing, the window keeps its software stretch.
#pragma once

#include <cstdint>

struct SDL_Window;

// ---- Pure parts, checked on their own ----

// The 16.16 fixed-point step XRender's transform takes to show `from`
// source pixels on `to` destination pixels: from / to, rounded.
int32_t ScaleStepFixed(int from, int to);

// The destination pixels [First, Last] of one side that may read source
// pixels [first, last] through a scale of step (16.16; sampled at the pixel
// centres, nearest or bilinear), kept inside 0..destination-1. Empty (Last <
// First) when there is nothing to show.
struct ScaledSpan {
  int First, Last;
};
ScaledSpan DestinationSpan(int first, int last, int32_t step, int destination);

// A rectangle of the 320 x 200 picture, corners included.
struct SourceRect {
  int16_t X0, X1, Y0, Y1;
};
// The most rectangles a present sends (each costs the server a little).
constexpr int MaxPictureRects = 32;

// The changed parts of the picture as rectangles: bit i of rowMasks[y] is
// stripe i (stripeWidth pixels wide) of row y. Rows alike in a run share
// their rectangles, so an unchanged panel in the middle is left out. When
// more than room would be needed, one rectangle around everything. Returns
// how many.
int ChangedRectangles(const uint16_t* rowMasks, int rows, int stripeWidth, SourceRect* out, int room);

// ---- On the X server ----

// Sets up the shared image and the server's pictures for the window. False
// (and nothing left behind) when it is not on X11 or the server lacks MIT-SHM
// or XRender or refuses any of it.
bool OpenXPicture(SDL_Window* window);
bool XPictureOpen();
void CloseXPicture();

// Fits the server's pictures to a window of w x h pixels: 1 when they were
// made anew (everything must be drawn), 0 when they fit already, -1 when the
// server refused (the X path is closed then).
int FitXPicture(int w, int h);
// False while the window shows no picture (minimised to nothing).
bool XPictureVisible();

// The true-colour pixel of an 8-bit r, g, b for the shared image.
uint32_t XPictureColour(uint8_t r, uint8_t g, uint8_t b);
// Row y of the 320 x 200 shared image, written by the caller. It may be
// written again only once the server has taken the last upload; this waits
// for that (rarely a round trip).
uint32_t* XPictureRow(int y);

// Shows the rectangles (up to MaxPictureRects) of the shared image in the
// window (and with borders, fills the window's black borders too). Returns
// once the requests are sent; the server draws them on its own time.
// Returns the window rows from the first redrawn to the last, or -1 when
// the X path is not open.
int ShowXPicture(const SourceRect* rects, int count, bool borders);
// Returns when the server has drawn everything shown so far.
void FinishXPicture();

// Copies the window's w x h pixels as the server holds them (for checks).
bool ReadXWindow(uint32_t* out, int w, int h);
