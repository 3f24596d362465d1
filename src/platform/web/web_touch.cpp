// The page's own buttons, for a phone or a tablet (a device whose main
// pointer is coarse): a pad and the other keys the game takes, around the
// picture and never over it (the page's style lays them out). Each gives
// the key the desktop's key gives, through the same key buffer, and repeats
// it while held as a held key does. They are hidden while a keyboard or a
// controller was the last thing used, and shown again at a touch. While a
// name is typed the page offers a field to type it in, since a phone opens
// its keyboard only for a field the player tapped; its letters come as
// typed (from its input events: Android's keyboards send keyCode 229 on
// their key presses, not the key).
#include <emscripten.h>

#include "platform/web/web_clock.h"
#include "platform/web/web_touch.h"
#include "platform/web/web_keys.h"

// The page's side (page/library-touch.js).
extern "C" {
void StartTouchInPage();
void BindButton(int index, const char* name);
}

namespace {

struct TouchButton {
  const char* Name;  // the button's data-button in index.html
  BiosKey Key;
};

// clang-format off
constexpr TouchButton Buttons[] = {
    {"left", {0, 75}},          {"right", {0, 77}},       {"turn", {0, 72}},  {"drop", {0, 80}},
    {"turn-back", {' ', 0}},    {"one-down", {'5', 0}},   {"pause", {27, 1}}, {"enter", {13, 28}},
    {"background", {'s', 0}},
};
// clang-format on
constexpr int ButtonCount = int(sizeof Buttons / sizeof Buttons[0]);

// Held buttons' ids for the typematic, apart from the keyboard's and the
// controllers'.
constexpr int TouchIds = ButtonIds;

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void blockwell_touch(int index, int down) {
  if (index < 0 || index >= ButtonCount) return;
  const int id = TouchIds + index;
  if (down)
    PressButton(id, Buttons[index].Key, MicrosNow());
  else
    ReleaseButton(id);
}

extern "C" EMSCRIPTEN_KEEPALIVE void blockwell_type(int c) {
  if (c > 0 && c < 128) TypeCharacter(uint8_t(c));
}

void StartTouch() {
  StartTouchInPage();
  for (int i = 0; i < ButtonCount; ++i) BindButton(i, Buttons[i].Name);
}
