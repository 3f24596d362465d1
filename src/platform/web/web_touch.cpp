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

#include "platform/web/web_machine.h"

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

// The layer's own state: which input came last, the name field. A press
// keeps the focus and the page still (no scrolling, zooming or selecting),
// and holds its pointer, so a finger slid off the button still lets it go.
// clang-format off
EM_JS(void, StartTouchInPage, (), {
  const body = document.body;
  const field = document.getElementById('name-field');
  const typeName = document.getElementById('type-name');
  const isOwnKey = (event) => event.target === field || event.keyCode === 229 || event.key === 'Unidentified';
  window.addEventListener('keydown', (event) => {
    if (event.isTrusted && !isOwnKey(event)) body.classList.add('keys');
  }, true);
  window.addEventListener('pointerdown', (event) => {
    if (event.pointerType === 'touch' || event.pointerType === 'pen') body.classList.remove('keys');
  }, true);
  // What is in the field and not yet typed into the game: a keyboard's
  // word being composed grows there, and only what it adds or takes away
  // reaches the game.
  let sent = "";
  let composing = false;
  const take = () => {
    const now = field.value;
    let same = 0;
    while (same < sent.length && same < now.length && sent[same] === now[same]) same++;
    for (let i = sent.length; i > same; i--) _blockwell_type(8);
    for (const c of now.slice(same)) _blockwell_type(c.codePointAt(0));
    sent = now;
    if (!composing) field.value = sent = "";
  };
  field.addEventListener('compositionstart', () => (composing = true));
  field.addEventListener('compositionend', () => {
    composing = false;
    take();
  });
  field.addEventListener('input', (event) => {
    if (Module.blockwellEnded) return;
    if (event.inputType === 'insertLineBreak' || event.inputType === 'insertParagraph') {
      _blockwell_type(13);
      field.value = sent = "";
      return;
    }
    take();
  });
  typeName.addEventListener('click', () => field.focus({preventScroll: true}));
  Module.blockwellTouch = {
    typing: (on) => {
      body.classList.toggle('typing', on);
      for (const b of document.querySelectorAll('[data-button]')) {
        if (b.dataset.button !== 'enter') b.setAttribute('aria-disabled', on ? 'true' : 'false');
      }
      if (!on) {
        field.value = sent = "";
        field.blur();
      }
    },
    // A controller was used: the page's buttons give way to the picture.
    keys: () => body.classList.add('keys'),
  };
});
// clang-format on

// clang-format off
EM_JS(void, BindButton, (int index, const char* name), {
  const button = document.querySelector(`[data-button="${UTF8ToString(name)}"]`);
  if (!button) return;
  let pointer = null;
  const down = () => {
    button.classList.add('pressed');
    if (!Module.blockwellEnded) _blockwell_touch(index, 1);
  };
  const up = () => {
    pointer = null;
    button.classList.remove('pressed');
    if (!Module.blockwellEnded) _blockwell_touch(index, 0);
  };
  button.addEventListener('pointerdown', (event) => {
    event.preventDefault();
    if (pointer !== null) return;
    pointer = event.pointerId;
    try {
      button.setPointerCapture(pointer);
    } catch (e) {
    }
    down();
  });
  for (const name of ['pointerup', 'pointercancel', 'lostpointercapture']) {
    button.addEventListener(name, (event) => {
      if (event.pointerId === pointer) up();
    });
  }
  // A screen reader's or a keyboard's press comes as a click alone.
  button.addEventListener('click', (event) => {
    if (event.detail !== 0 || pointer !== null) return;
    down();
    up();
  });
  button.addEventListener('contextmenu', (event) => event.preventDefault());
});
// clang-format on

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
