// blockwell-gamepad-drive: the whole game on the real SDL platform, played
// by SDL's virtual game controllers alone, no key pressed: the title, the
// menu (the pointer moved, START LEVEL changed, START), a game steered and
// dropped to a top-out with a controller plugged in during the game, every
// other button and the stick at the name entry (which type nothing), then
// Start, the table, and EXIT. gamepad_test.sh runs it under a
// private X server and checks what it leaves behind.
//
// With "rebound SETTINGS" the same timeline is played with the buttons the
// settings file gives those actions (settings_pad_test.sh): the guide
// button for Enter, a shoulder for left, a stick's click for drop.
//
// The driver is a thread of its own with a timeline: it sets the virtual
// controllers' buttons and axes (SDL takes them on the game's thread, at
// its next look at the events) and marks in files where it has got to, so
// the test can look at the window at those moments.
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "game/items.h"
#include "game/landing.h"
#include "game/playfield.h"
#include "platform/platform.h"
#include "platform/command_line.h"
#include "platform/sdl/sdl_process.h"
#include "platform/sdl/sdl_settings.h"
#include "shell/program.h"

namespace {

void Sleep(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// Marks a moment and gives the test time to take the window's picture.
void Mark(const char* name) {
  if (FILE* f = std::fopen(name, "w")) std::fclose(f);
  std::printf("drive: %s\n", name);
  std::fflush(stdout);
  Sleep(800);
}

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "drive: %s (%s)\n", what, SDL_GetError());
  std::fflush(stderr);
  std::_Exit(99);
}

// Waits until the game's own flag reads `value` (the driver shares the
// game's process), up to a minute: a slow machine or an emulator takes
// what it takes, and nothing is pressed early.
void WaitForLanded(int16_t value) {
  for (int i = 0; i < 60000; ++i) {
    if (*static_cast<volatile int16_t*>(&Landed) == value) return;
    Sleep(1);
  }
  Fail("the piece never landed");
}

// The cells the well shows filled (the game's own cells, the falling piece
// not among them), written where the test reads them: a bomb among the
// pieces takes a block away instead of bringing four, so only the game
// knows the count. A special item's mark is shown on its cell even when a
// bomb has emptied it.
void WriteWellBlocks(const char* name) {
  int blocks = 0;
  const CellPosition marker = SpecialMarker;
  for (int c = 1; c <= 10; ++c)
    for (int r = 0; r <= 18; ++r)
      blocks += *static_cast<volatile uint8_t*>(&Playfield[c][r]) || (marker.Column == c && marker.Row == r);
  if (FILE* f = std::fopen(name, "w")) {
    std::fprintf(f, "%d\n", blocks);
    std::fclose(f);
  }
}

SDL_Joystick* AttachPad(const char* name) {
  SDL_VirtualJoystickDesc desc{};
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  desc.naxes = SDL_CONTROLLER_AXIS_MAX;
  desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  desc.name = name;
  const int index = SDL_JoystickAttachVirtualEx(&desc);
  if (index < 0) Fail("cannot attach a virtual controller");
  SDL_Joystick* pad = SDL_JoystickOpen(index);
  if (!pad) Fail("cannot open the virtual controller");
  return pad;
}

void DetachPad(SDL_Joystick* pad) {
  const SDL_JoystickID id = SDL_JoystickInstanceID(pad);
  SDL_JoystickClose(pad);
  for (int i = 0; i < SDL_NumJoysticks(); ++i)
    if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
}

// A press and its release, as a thumb does it: well under the repeat's
// half second.
void Press(SDL_Joystick* pad, SDL_GameControllerButton button, int gapMs = 150) {
  SDL_JoystickSetVirtualButton(pad, button, SDL_PRESSED);
  Sleep(60);
  SDL_JoystickSetVirtualButton(pad, button, SDL_RELEASED);
  Sleep(gapMs);
}

void PushStick(SDL_Joystick* pad, SDL_GameControllerAxis axis, int16_t value, int gapMs = 150) {
  SDL_JoystickSetVirtualAxis(pad, axis, value);
  Sleep(60);
  SDL_JoystickSetVirtualAxis(pad, axis, 0);
  Sleep(gapMs);
}

// The buttons the timeline presses for the actions a player's own buttons
// can take over; the rest are always the controller's own.
struct Roles {
  SDL_GameControllerButton AnyKey, Start, Left, Drop, MenuDown;
};
constexpr Roles OwnButtons{SDL_CONTROLLER_BUTTON_A, SDL_CONTROLLER_BUTTON_START, SDL_CONTROLLER_BUTTON_DPAD_LEFT,
                           SDL_CONTROLLER_BUTTON_DPAD_DOWN, SDL_CONTROLLER_BUTTON_DPAD_DOWN};
// As settings_pad_test.sh binds them.
constexpr Roles ReboundButtons{SDL_CONTROLLER_BUTTON_GUIDE, SDL_CONTROLLER_BUTTON_GUIDE,
                               SDL_CONTROLLER_BUTTON_LEFTSHOULDER, SDL_CONTROLLER_BUTTON_RIGHTSTICK,
                               SDL_CONTROLLER_BUTTON_RIGHTSTICK};
Roles Buttons = OwnButtons;

void Drive() {
  // The controllers come once the window is up.
  for (int i = 0; i < 1000 && !SDL_WasInit(SDL_INIT_GAMECONTROLLER); ++i) Sleep(10);
  if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) Fail("the game brought up no controller support");
  SDL_Joystick* first = AttachPad("blockwell test pad one");
  Sleep(1500);  // the title's first sweep
  Mark("stage-title");
  Press(first, Buttons.AnyKey, 2500);  // any key ends the title
  Mark("stage-menu");

  // The pointer down to START LEVEL, which the stick raises to 2, and back
  // up to START.
  for (int i = 0; i < 3; ++i) Press(first, Buttons.MenuDown);
  PushStick(first, SDL_CONTROLLER_AXIS_LEFTX, 30000);
  PushStick(first, SDL_CONTROLLER_AXIS_LEFTX, 30000);
  Sleep(500);
  Mark("stage-menu-changed");
  for (int i = 0; i < 3; ++i) PushStick(first, SDL_CONTROLLER_AXIS_LEFTY, -30000);
  Press(first, Buttons.Start, 4000);  // and the screen's opening
  Mark("stage-game");

  // Three pieces steered to the left wall, turned both ways, and dropped:
  // the first by the first controller, which is then unplugged; another is
  // plugged in during the game and plays on at once.
  SDL_Joystick* pad = first;
  for (int piece = 0; piece < 3; ++piece) {
    if (piece == 1) {
      DetachPad(first);
      Sleep(100);
      pad = AttachPad("blockwell test pad two");
      Sleep(200);
    }
    for (int i = 0; i < 6; ++i) Press(pad, Buttons.Left, 80);
    Press(pad, SDL_CONTROLLER_BUTTON_DPAD_UP);
    Press(pad, SDL_CONTROLLER_BUTTON_B);
    // Before the next piece is steered it must be there: the drop begins
    // (the game clears the flag), the piece lands and the next one enters
    // (the game sets it again). After the last one the picture is taken
    // soon, before the piece after it falls far.
    SDL_JoystickSetVirtualButton(pad, Buttons.Drop, SDL_PRESSED);
    WaitForLanded(0);
    SDL_JoystickSetVirtualButton(pad, Buttons.Drop, SDL_RELEASED);
    WaitForLanded(1);
    Sleep(100);
  }
  WriteWellBlocks("well-blocks");
  Mark("steered");

  // X held: one row down, repeated as a held key is, until the well is
  // full. After the loss its '5' is no letter for the name entry.
  SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_X, SDL_PRESSED);
  Sleep(18000);
  SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_X, SDL_RELEASED);
  Sleep(1500);
  Mark("stage-name");
  // While the name is typed only Enter's buttons give a key: the d-pad and
  // the stick would type P, H, K and M (the cursor keys' codes), Y an S.
  for (SDL_GameControllerButton b : {SDL_CONTROLLER_BUTTON_DPAD_DOWN, SDL_CONTROLLER_BUTTON_DPAD_UP,
                                     SDL_CONTROLLER_BUTTON_DPAD_LEFT, SDL_CONTROLLER_BUTTON_DPAD_RIGHT,
                                     SDL_CONTROLLER_BUTTON_Y, SDL_CONTROLLER_BUTTON_B, SDL_CONTROLLER_BUTTON_X, Buttons.Left,
                                     Buttons.Drop})
    Press(pad, b);
  PushStick(pad, SDL_CONTROLLER_AXIS_LEFTY, 30000);
  PushStick(pad, SDL_CONTROLLER_AXIS_LEFTX, -30000);
  Press(pad, Buttons.Start, 2000);  // the name stays blank
  Mark("stage-table");
  Press(pad, Buttons.AnyKey, 2500);  // the table, then the title
  Press(pad, Buttons.AnyKey, 2500);  // the title, then the menu
  for (int i = 0; i < 6; ++i) Press(pad, Buttons.MenuDown);
  Mark("stage-exit");
  Press(pad, Buttons.AnyKey, 0);  // EXIT
  // The game ends the process; if it does not, the test sees no exit.
  Sleep(20000);
  Mark("still-running");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "rebound") {
    const char* const args[] = {"blockwell", "--settings", argv[2]};
    StartWithSettings(TakeSettings(ParseCommandLine(3, args)), false);
    Buttons = ReboundButtons;
  } else if (argc != 1) {
    std::fprintf(stderr, "usage: blockwell-gamepad-drive [rebound SETTINGS]\n");
    return 64;
  }
  StartPlatform();
  std::thread(Drive).detach();
  BlockwellMain();
}
