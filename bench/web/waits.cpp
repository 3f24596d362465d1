// The page's waits and pace, timed in the browser: WaitMilliseconds of a few
// lengths with the picture open (a pixel changed before each, so a present
// happens inside it), and 100 timer ticks of game passes as the game runs
// them. Prints one line per figure and "done".
#include <algorithm>
#include <cstdio>
#include <vector>

#include "../game_passes.h"
#include "platform/machine.h"
#include "platform/pacing.h"
#include "platform/platform.h"
#include "platform/web/web_clock.h"

namespace {

void TimeWaits(int ms, int count, bool present) {
  std::vector<int64_t> over;
  for (int i = 0; i < count; ++i) {
    if (present) Framebuffer[i % ScreenBytes] = uint8_t(Framebuffer[i % ScreenBytes] + 1);
    int64_t start = MicrosNow();
    WaitMilliseconds(ms);
    over.push_back(MicrosNow() - start - int64_t(ms) * 1000);
  }
  std::sort(over.begin(), over.end());
  auto at = [&](double q) { return double(over[size_t(q * double(over.size() - 1))]) / 1000.0; };
  std::printf("wait %d ms%s: %d times, over p50 %.3f ms, p99 %.3f ms, least %.3f ms, most %.3f ms\n", ms,
              present ? "" : " (picture unchanged)", count, at(0.5), at(0.99), double(over.front()) / 1000.0,
              double(over.back()) / 1000.0);
}

void TimePace(int ticks) {
  PaceReset();
  int64_t start = MicrosNow();
  RunGamePasses(ticks, [] { return true; });
  std::printf("pace %d ticks: %.3f s\n", ticks, double(MicrosNow() - start) / 1e6);
}

}  // namespace

int main() {
  SetVideoMode(GraphicsMode);
  for (int ms : {1, 2, 5, 22}) TimeWaits(ms, 500, true);
  for (int ms : {1, 5}) TimeWaits(ms, 500, false);
  TimePace(100);
  std::printf("done\n");
}
