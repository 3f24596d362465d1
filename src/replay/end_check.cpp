#include "replay/end_check.h"

#include <cstdio>

bool CheckReplayEnd(const Replay& replay, char* why, size_t room) {
  if (room) why[0] = 0;
  const uint32_t n = replay.CheckpointCount;
  const ReplayFooter& f = replay.Footer;
  if (f.Finished && n == 0) {
    std::snprintf(why, room, "its end does not match: a finished game without the checkpoint of its curtain");
    return false;
  }
  // Every checkpoint but the last at its 18th tick.
  for (uint32_t i = 0; i + 1 < n; ++i)
    if (replay.Checkpoints[i].Tick != CheckpointTicks * (i + 1)) {
      std::snprintf(why, room, "its end does not match: checkpoint %lu at tick %lu, where a game has one at tick %lu",
                    (unsigned long)(i + 1), (unsigned long)replay.Checkpoints[i].Tick,
                    (unsigned long)(CheckpointTicks * (i + 1)));
      return false;
    }
  if (!LastCheckpointComparable(replay)) return true;
  if (n > 0) {
    // The curtain's comes after the last whole 18 (at the same tick when
    // the curtain falls in it); a game left ends at a tick after it, or at
    // an 18th that is then its last.
    const uint32_t tick = replay.Checkpoints[n - 1].Tick;
    const uint32_t before = CheckpointTicks * (n - 1);
    const bool fits = f.Finished ? tick >= before && tick < before + CheckpointTicks
                                 : tick > before && tick <= before + CheckpointTicks;
    if (!fits) {
      std::snprintf(why, room, "its end does not match: its last checkpoint at tick %lu, after one at tick %lu",
                    (unsigned long)tick, (unsigned long)before);
      return false;
    }
    // A game left is kept to the tick of its last checkpoint.
    if (!f.Finished && replay.EndPass != tick * 1000 - 1) {
      std::snprintf(why, room, "its end does not match: it ends at pass %lu, its last checkpoint's tick at pass %lu",
                    (unsigned long)replay.EndPass, (unsigned long)(tick * 1000 - 1));
      return false;
    }
  } else if (replay.EndPass != 0) {
    std::snprintf(why, room, "its end does not match: it ends at pass %lu before its first tick",
                  (unsigned long)replay.EndPass);
    return false;
  }
  // The footer's figures are the last checkpoint's (the start's, before one).
  long score = 0, lines = 0, level = replay.Start.Level, minutes = 0, seconds = 0;
  if (n > 0) {
    const ReplayCheckpoint& c = replay.Checkpoints[n - 1];
    score = c.Score;
    lines = c.Lines;
    level = c.Level;
    minutes = c.PlayMinutes;
    seconds = c.PlaySeconds;
  }
  const struct {
    const char* Name;
    long Footer, Last;
  } figures[] = {{"score", f.Score, score},
                 {"lines", f.Lines, lines},
                 {"level", f.Level, level},
                 {"time", f.Minutes * 60L + f.Seconds, minutes * 60 + seconds}};
  for (const auto& g : figures)
    if (g.Footer != g.Last) {
      std::snprintf(why, room, "its footer does not match: %s %ld, the last checkpoint's %ld", g.Name, g.Footer,
                    g.Last);
      return false;
    }
  return true;
}
