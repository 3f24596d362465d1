// The page's sleeps and pump: the backend of the shared waits
// (platform/backend.h). Above the clock (web_clock.cpp): the page's own
// handlers take the keys as they come, and between sleeps this feeds the
// sound, tells the page put away of a wake-up that came late, and keeps
// the screen awake or lets it go.
#include "platform/backend.h"
#include "platform/web/web_clock.h"
#include "platform/web/web_audio.h"
#include "platform/web/web_inactive.h"
#include "platform/web/web_picture.h"

int64_t BackendMicros() { return MicrosNow(); }

// The sound is fed at least every AudioFeedMicros on the way. What ends
// the sleep is what comes during it: a key already waiting is the caller's
// to take (while the game is held, the sleep must give the page back to the
// browser all the same, or the page's return would never be heard).
bool BackendSleep(int64_t until, bool exact) {
  for (;;) {
    const int64_t now = MicrosNow();
    if (now >= until) return false;
    const bool last = until - now <= AudioFeedMicros;
    const int64_t due = last ? until : now + AudioFeedMicros;
    const bool came = SleepUntilOrWoken(due, last && exact);
    HoldLateWake(due, MicrosNow());
    FeedAudio();
    KeepScreenAwake(MicrosNow());
    if (came || last) return came;
  }
}

void BackendPump(int64_t now) {
  FeedAudio();
  KeepScreenAwake(now);
}
