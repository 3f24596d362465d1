// When the picture is shown, on every platform with one. The game never
// asks for a frame: the waits and polls of wait_loop.cpp show the
// framebuffer whenever a VGA frame has passed since the last present,
// before every wait for a key, and before any timed wait of a frame or
// longer, so every pause shows the picture of that moment. A present that
// would change nothing on the screen is skipped. The drawing itself is the
// platform's (BackendDrawPicture); times are its steady clock.
#pragma once

#include <cstdint>

// One VGA frame, 1/70 s: presents come no closer together than this.
constexpr int64_t FrameMicros = 1000000 / 70;

// The graphics mode is set: the screen black, the default palette loaded,
// and shown whole at once.
void StartPicture(int64_t now);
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
// The next present draws everything (a new picture, a window uncovered or
// resized, a new graphics device).
void RedrawWholePicture();
// While held nothing is shown (a replay played again to a moment, whose
// pictures on the way are not the watcher's); let go, the next present
// draws everything.
void HoldPresents(bool hold);

// Colour turns (the palette's changes) shown no closer together than
// everyMicros, 0 for each as it comes: the picture's pixels are still shown
// at once, in the colours last shown, and the palette as it is by then.
// What is shown alone: the game's palette is its own.
void SlowColourTurns(int64_t everyMicros);

// The palette as the picture's pixels, as last shown (BackendColour of each
// entry of ShownPalette).
extern uint32_t ShownColours[256];
