// Any bytes as a replay file, verified as blockwell-script --verify does it:
// decoded, then played from the start it claims with the events it claims,
// on the headless platform. No crash and no undefined behaviour, whatever
// the start, the events, the checkpoints and the footer hold.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "fuzz_support.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "replay/playback.h"

namespace {

// Virtual time a game may take before it is cut short: far past any game of
// the fixtures (10:42 of play takes 0.2 s in this build), so a file that
// claims days of play costs seconds, not hours.
constexpr int64_t LongestPlayMs = 2LL * 60 * 60 * 1000;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool once = [] {
    EnterScratchFolder();
    // The verdicts are of no use here; the fuzzer's own lines are on stderr.
    if (!std::freopen("/dev/null", "w", stdout)) std::abort();
    return true;
  }();
  (void)once;
  WriteWholeFile("fuzz.bwreplay", data, size);
  HeadlessReset();
  HeadlessSetLimit(LongestPlayMs);
  const char* path = "fuzz.bwreplay";
  try {
    VerifyReplays(&path, 1, false);
  } catch (const ProgramEnded&) {
  } catch (const ScriptEnded&) {
    // Cut short in the middle of the game: the next file starts clean.
    StopPlayback();
  }
  return 0;
}
