/*
 * Turns SDL's controller events into key presses and releases for the shared input. Device events
 * open and close entries in one list of pads, and axis events find their pad there by instance id;
 * button events are translated without consulting the list. StartGamepads comes first, since
 * UpdateGamepads does nothing until the subsystem is up; after that each update lets SDL queue the
 * events HandleGamepadEvent takes.
 */
#include "platform/sdl/sdl_gamepad.h"

#include <SDL.h>

#include <vector>

#include "platform/gamepad_map.h"
#include "platform/input.h"
#include "platform/sdl/sdl_clock.h"

namespace {

struct Pad {
  SDL_JoystickID Id;
  SDL_GameController* Controller;
  StickDirection Stick;
  // The last value of each axis: an event carries only one of them, and the direction is worked
  // out from both.
  int16_t StickX, StickY;
};

std::vector<Pad> Pads;

constexpr int64_t HotPlugLookMicros = 250000;
// Far enough back that the first look is never held off, and halved so that now - LastLook cannot
// overflow.
int64_t LastLook = INT64_MIN / 2;

Pad* FindPad(SDL_JoystickID id) {
  for (Pad& p : Pads)
    if (p.Id == id) return &p;
  return nullptr;
}

void Added(int deviceIndex) {
  SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
  if (!controller) return;
  // The added event gives a device index, while the removal and axis events give this instance id,
  // so the id is what is kept.
  const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
  // The events of a controller already open may come twice (at start-up).
  if (FindPad(id)) {
    // SDL counts the opens of a controller, so this undoes only the second one and the kept
    // pointer stays good.
    SDL_GameControllerClose(controller);
    return;
  }
  Pads.push_back(Pad{id, controller, StickCentre, 0, 0});
}

void Removed(SDL_JoystickID id) {
  for (size_t i = 0; i < Pads.size(); ++i) {
    if (Pads[i].Id != id) continue;
    SDL_GameControllerClose(Pads[i].Controller);
    Pads.erase(Pads.begin() + long(i));
    // What it held is never let go of now.
    InputLetGo();
    return;
  }
}

WindowKey ButtonDown(SDL_GameControllerButton button, int64_t now) {
  BiosKey key;
  switch (TranslatePadButton(InputBindings(), int(button), InputTyping(), key)) {
    case KeyCode: InputPress(PadButtonTypematicId(0, int(button)), key, now); break;
    case KeyFullScreen: InputLetGo(); return WindowKey::FullScreen;
    case KeyScreenshot: InputLetGo(); return WindowKey::Screenshot;
    default: break;
  }
  return WindowKey::None;
}

void StickMoved(Pad& pad, int64_t now) {
  const StickDirection next = NextStickDirection(pad.Stick, pad.StickX, pad.StickY);
  if (next == pad.Stick) return;
  // The old direction's key goes up before the new one's goes down: from left to up, left is
  // released first.
  if (pad.Stick != StickCentre) InputKeyUp(StickTypematicId(0, pad.Stick));
  pad.Stick = next;
  BiosKey key;
  // While a name is typed the direction is recorded but presses nothing, so a stick still held
  // there when typing ends gives no key until its direction changes.
  if (!InputTyping() && TranslateStick(next, key) == KeyCode) InputPress(StickTypematicId(0, next), key, now);
}

}  // namespace

void StartGamepads() {
  SDL_SetHint(SDL_HINT_AUTO_UPDATE_JOYSTICKS, "0");
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return;  // the keyboard still plays
}

void UpdateGamepads() {
  if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) return;
  // With none open a look only watches for one plugged in, and each look
  // is a round of SDL's device scans: a few a second are soon enough for
  // a player reaching for a controller.
  const int64_t now = SteadyMicros();
  if (Pads.empty() && now - LastLook < HotPlugLookMicros) return;
  LastLook = now;
  SDL_GameControllerUpdate();
}

bool GamepadsOpen() { return !Pads.empty(); }

void StopGamepads() {
  for (Pad& p : Pads) SDL_GameControllerClose(p.Controller);
  Pads.clear();
  if (SDL_WasInit(SDL_INIT_GAMECONTROLLER)) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

WindowKey HandleGamepadEvent(const SDL_Event& event, int64_t now) {
  switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED: Added(event.cdevice.which); break;
    case SDL_CONTROLLERDEVICEREMOVED: Removed(event.cdevice.which); break;
    case SDL_CONTROLLERBUTTONDOWN: return ButtonDown(SDL_GameControllerButton(event.cbutton.button), now);
    case SDL_CONTROLLERBUTTONUP: InputKeyUp(PadButtonTypematicId(0, event.cbutton.button)); break;
    case SDL_CONTROLLERAXISMOTION: {
      Pad* pad = FindPad(event.caxis.which);
      if (!pad) break;
      if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX)
        pad->StickX = event.caxis.value;
      else if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)
        pad->StickY = event.caxis.value;
      else
        break;
      StickMoved(*pad, now);
      break;
    }
    default: break;
  }
  return WindowKey::None;
}
