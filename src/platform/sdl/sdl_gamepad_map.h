// How a game controller becomes the PC BIOS key stream, so that every screen
// can be played without a keyboard. Pure: no controller needed, so it can be
// checked on its own.
#pragma once

#include <SDL_gamecontroller.h>

#include <cstdint>

#include "platform/sdl/sdl_keymap.h"

// A button going down: KeyCode with the key filled in, KeyFullScreen for the
// shoulders, KeyNone for a button the game has no use for.
//   d-pad: the cursor keys (turn, drop, steering, the menu's pointer)
//   A, Start: Enter    B: Space    X: 5 (one row down)    Y: s (the menu's
//   look at the background)    Back: Esc (pause)
KeyAction TranslatePadButton(SDL_GameControllerButton button, BiosKey& key);

// The same while a name is typed (StartTextEntry): only the buttons that
// give Enter give a key, so a controller alone stores a blank name rather
// than the letters the cursor keys' codes would type.
KeyAction TranslatePadButtonWhileTyping(SDL_GameControllerButton button, BiosKey& key);

// Either, as the player's settings bind the buttons: a button they name
// gives its action there instead of its own (KeyScreenshot for F12's).
// While a name is typed only Enter's code is given; the window's own
// actions are taken all the same.
KeyAction TranslateBoundPadButton(const Bindings& bindings, SDL_GameControllerButton button, bool typing, BiosKey& key);

// The left stick as the four cursor keys (nothing while a name is typed).
enum StickDirection : uint8_t { StickCentre, StickUp, StickDown, StickLeft, StickRight };

// A direction is taken once its axis is pushed past StickPressZone, and let
// go only when it falls back within StickReleaseZone: a stick resting near
// one edge does not flicker between pressed and let go. Axes run -32768 ..
// 32767, y downwards.
constexpr int StickPressZone = 16000;
constexpr int StickReleaseZone = 8000;

// The direction the stick gives now, from the one it gave before and its two
// axes. Of two axes pushed, the one pushed further wins.
StickDirection NextStickDirection(StickDirection held, int x, int y);

// The cursor key of a direction (KeyNone for the centre).
KeyAction TranslateStick(StickDirection direction, BiosKey& key);

// Held keys are told apart by an id (sdl_input.h). A controller's buttons
// and the stick's directions get ids of their own, above every keyboard
// scancode, so that a key let go never stops a held button's repeat, nor
// the other way round.
int PadButtonTypematicId(SDL_GameControllerButton button);
int StickTypematicId(StickDirection direction);
