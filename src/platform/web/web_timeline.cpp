// The page's timeline of a replay being watched (page/blockwell-timeline.js):
// told where the playback stands, and asking it for another moment.
#include <emscripten.h>

#include "platform/game_inputs.h"
#include "platform/input_log.h"
#include "platform/machine.h"
#include "platform/web/web_clock.h"

namespace {

// clang-format off
EM_JS(void, ShowPlaybackInPage, (int tick, int last, int paused), {
  if (Module.blockwellTimeline) Module.blockwellTimeline(tick, last, paused !== 0);
});
// clang-format on

}  // namespace

void MachinePlaybackShown(long tick, long lastTick, bool paused) {
  ShowPlaybackInPage(int(tick), int(lastTick), paused ? 1 : 0);
}

// The timeline's seek: any number the page gives, held to the replay's
// start and end by the replay's player.
extern "C" EMSCRIPTEN_KEEPALIVE void blockwell_seek(int tick) {
  if (!PlaybackOn()) return;
  AskPlaybackSeek(tick);
  // A watcher paused waits for a key: an empty one wakes it to the seek,
  // and is dropped where the seek lands.
  PushBiosKey(0, 0);
  WakeFromSleep();
}
