// What a platform with a picture gives the waits and presents that every
// such platform shares (wait_loop.h, presents.h): its clock, its sleep, its
// events and its drawing. Each of those platforms defines these in its own
// folder, and nothing of the game: the shared code above them decides when
// to wake, when to present, when a key ends a wait and how passes count.
#pragma once

#include <cstdint>

#include "platform/changed_rows.h"

// ---- Time and events ----------------------------------------------------------

// The platform's steady clock in microseconds, rounded up, so that a
// deadline taken from it is never early. It runs on whatever the game does:
// the game's own time (held, played faster) is made from it in wait_loop.
int64_t BackendMicros();

// Sleeps until the clock reaches until, or until something comes that a
// wait must see at once (a key or a button, the window's or the page's
// news, a request to end); what came is taken before it returns, as
// BackendPump would take it. The platform may wake meanwhile for its own
// needs (the sound, a controller) without returning. exact: returns no
// earlier than until unless something came, and a fraction of a
// millisecond late at most; otherwise it may return up to a millisecond
// early, which the game's passes run off. Returns true when something came.
bool BackendSleep(int64_t until, bool exact);

// Takes what came since the last look: the events (keys into the BIOS
// buffer, with the typematic's presses and releases), and whatever else the
// platform keeps going (the sound, the stored table).
void BackendPump(int64_t now);

// ---- The picture ----------------------------------------------------------------

// The graphics mode is set and the picture can be shown.
bool PictureOpen();
// A palette entry's colour, 8-bit components, as a pixel of the picture.
uint32_t BackendColour(uint8_t r, uint8_t g, uint8_t b);
// The picture must be drawn whole at the next present (its surface was made
// anew), or the colours be made again (a new pixel format).
bool BackendPictureStale();
// Shows the changed rows of ShownPicture, each palette index as its colour
// in colours; with all, every row and whatever is around the picture.
void BackendDrawPicture(const ChangedRows& changed, const uint32_t* colours, bool all);
