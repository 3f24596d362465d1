// How a game controller becomes the PC BIOS key stream, so that every screen
// can be played without a keyboard; written once for every port. Buttons
// are numbered as SDL numbers them (key_bindings.h names them); the page
// maps the standard gamepad's to these. Pure: no controller needed, so it
// can be checked on its own.
#pragma once

#include <cstdint>

#include "platform/keymap.h"

struct Bindings;

// A button going down as the player's settings bind the buttons: KeyCode
// with the key filled in, KeyFullScreen or KeyScreenshot for the window's,
// KeyNone for a button the game has no use for. A button the settings do
// not name gives its own:
//   d-pad: the cursor keys (turn, drop, steering, the menu's pointer)
//   A, Start: Enter    B: Space    X: 5 (one row down)    Y: s (the menu's
//   look at the background)    Back: Esc (pause)    the shoulders: full screen
// While a name is typed only Enter's code is given, so a controller alone
// stores a blank name rather than the letters the cursor keys' codes would
// type; the window's own actions are taken all the same.
KeyAction TranslatePadButton(const Bindings& bindings, int button, bool typing, BiosKey& key);

// The left stick as the four cursor keys (nothing while a name is typed).
enum StickDirection : uint8_t { StickCentre, StickUp, StickDown, StickLeft, StickRight };

// A direction is taken once its axis is pushed past StickPressZone, and let
// go only when it falls back within StickReleaseZone: a stick resting near
// one edge does not flicker between pressed and let go. Axes run -32768 ..
// 32767 (SDL's), y downwards.
constexpr int StickPressZone = 16000;
constexpr int StickReleaseZone = 8000;

// The direction the stick gives now, from the one it gave before and its two
// axes. Of two axes pushed, the one pushed further wins.
StickDirection NextStickDirection(StickDirection held, int x, int y);

// The cursor key of a direction (KeyNone for the centre).
KeyAction TranslateStick(StickDirection direction, BiosKey& key);

// Held keys are told apart by an id (input.h). A controller's buttons and
// the stick's directions get ids of their own, above every key's and apart
// for each controller (pad 0 .. PadsApart - 1), so that a key let go never
// stops a held button's repeat, nor the other way round.
constexpr int PadsApart = 4;
int PadButtonTypematicId(int pad, int button);
int StickTypematicId(int pad, StickDirection direction);
