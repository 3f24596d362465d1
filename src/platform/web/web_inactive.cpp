// The page put away: while it is hidden (another tab, a minimised window,
// a phone's home screen), frozen, or has lost the focus, the game is held
// still as the desktop's is when its window is put away (HoldGame of the
// shared waits), and the music pauses. A page that never had the focus is
// held only while hidden. A page can also be frozen without a word (a
// machine put to sleep, a browser that freezes a tab with no event): a
// wake-up that comes over a second after it was due counts that time as
// put away too. ?pause=no in the address keeps the game running, as
// --no-pause-when-inactive does on the desktop, and so does the settings'
// pause_when_inactive = no.
#include <emscripten.h>

#include "platform/wait_loop.h"
#include "platform/web/web_clock.h"
#include "platform/web/web_inactive.h"
#include "platform/web/web_audio.h"

// The page's side (page/library-inactive.js).
extern "C" void WatchPage();

namespace {

// Later than this, a wake-up tells of a page that was frozen meanwhile. A
// busy page's timers come late by milliseconds, a hidden one's (which is
// held anyway) by up to a second.
constexpr int64_t FrozenAfterMicros = 1000000;

bool AskedOff = false;
bool SettingOn = true;
bool HadFocus = false;
// The page as it last told.
bool Hidden = false, Focused = false, Frozen = false;
// When the page was last back: a late wake-up counts only the time after
// it, which no hold has taken out yet.
int64_t BackAt = INT64_MIN;

// clang-format off
EM_JS(int, PauseAskedOff, (), {
  return new URLSearchParams(window.location.search).get('pause') === 'no' ? 1 : 0;
});
// clang-format on

bool PauseOn() { return !AskedOff && SettingOn; }

void Reconsider() {
  const bool hold = PauseOn() && (Hidden || Frozen || (HadFocus && !Focused));
  if (hold == GameHeld()) return;
  const int64_t now = MicrosNow();
  HoldGame(hold, now);
  AudioHold(hold);
  if (hold) return;
  BackAt = now;
  // A game let go goes on at once, not at the end of its sleep.
  WakeFromSleep();
}

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void blockwell_page_state(int hidden, int focused, int frozen) {
  if (focused) HadFocus = true;
  Hidden = hidden != 0;
  Focused = focused != 0;
  Frozen = frozen != 0;
  Reconsider();
}

void StartInactive() {
  AskedOff = PauseAskedOff() != 0;
  WatchPage();
}

void PauseWhenAway(bool on) {
  SettingOn = on;
  Reconsider();
}

void HoldLateWake(int64_t due, int64_t now) {
  const int64_t from = due > BackAt ? due : BackAt;
  if (!PauseOn() || GameHeld() || now - from <= FrozenAfterMicros) return;
  HoldGame(true, from);
  HoldGame(false, now);
}
