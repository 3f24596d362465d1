/*
 * Copies the game's live variables into a ReplayStart and back by expanding one field list, and
 * condenses them during play into checkpoints that are compared figure by figure. Takes and puts
 * work directly on the game's globals, so the moment of the call decides what is captured or
 * overwritten.
 */
#include "replay/replay_state.h"

#include <cstdio>
#include <cstring>

#include "display/backgrounds.h"
#include "display/text.h"
#include "frontend/game_over.h"
#include "game/counters.h"
#include "game/game_loop.h"
#include "game/items.h"
#include "game/landing.h"
#include "game/playfield.h"
#include "platform/machine.h"

#include "replay/start_access.h"

void TakeReplayStart(ReplayStart& s) {
  s = ReplayStart{};
#define REPLAY_TAKE_FIELD(Name, Type, Game, ...) TakeValue(s.Name, Game);
  REPLAY_START_FIELDS(REPLAY_TAKE_FIELD)
#undef REPLAY_TAKE_FIELD
}

void PutReplayStart(const ReplayStart& s) {
#define REPLAY_PUT_FIELD(Name, Type, Game, ...) PutValue(Game, s.Name);
  REPLAY_START_FIELDS(REPLAY_PUT_FIELD)
#undef REPLAY_PUT_FIELD
  QuitRequested = 0;
  LoadPieceOffsets();
}

void TakeCheckpoint(uint32_t tick, ReplayCheckpoint& c) {
  c.Tick = tick;
  c.Score = Score;
  c.Lines = LinesCleared;
  c.Level = Level;
  c.Speed = SpeedSetting;
  c.PlayMinutes = PlayTime.Minutes;
  c.PlaySeconds = PlayTime.Seconds;
  c.LevelMinutes = LevelTime.Minutes;
  c.LevelSeconds = LevelTime.Seconds;
  // -1 means no active item, since 0 is within SpecialKind's range; a kind left over while
  // inactive thus causes no difference.
  c.Special = SpecialActive ? SpecialKind : int16_t(-1);
  c.Countdown = SpecialCountdown;
  // The well's cells, and the well as the picture shows it: the game reads
  // the picture back (its sideways test), so it is part of the state.
  uint32_t well = ReplayHash(nullptr, 0);
  // Rows 0 to 18 of columns 1 to 10, 190 cells; each column's hash seeds the next, so order
  // counts.
  for (int col = 1; col <= 10; ++col) well = ReplayHash(&Playfield[col][0], 19, well);
  c.WellHash = well;
  uint32_t picture = ReplayHash(nullptr, 0);
  for (int y = 0; y < 191; ++y) picture = ReplayHash(&Framebuffer[y * ScreenWidth + 101], 100, picture);
  c.PictureHash = picture;
}

int ListDifferences(const ReplayCheckpoint& live, const ReplayCheckpoint& rec, CheckpointDifference* out, int room) {
  // Tick is not compared. Times become seconds, so 2 minutes 5 gives 125. Where long has 32 bits a
  // large hash turns negative, but unequal hashes stay unequal.
  const CheckpointDifference all[] = {
      {"score", live.Score, rec.Score, nullptr},
      {"lines", live.Lines, rec.Lines, nullptr},
      {"level", live.Level, rec.Level, nullptr},
      {"speed", live.Speed, rec.Speed, nullptr},
      {"time", live.PlayMinutes * 60L + live.PlaySeconds, rec.PlayMinutes * 60L + rec.PlaySeconds, nullptr},
      {"level time", live.LevelMinutes * 60L + live.LevelSeconds, rec.LevelMinutes * 60L + rec.LevelSeconds, nullptr},
      {"special item", live.Special, rec.Special, nullptr},
      {"countdown", live.Countdown, rec.Countdown, nullptr},
      {"the well's cells", long(live.WellHash), long(rec.WellHash), "the well's cells differ"},
      {"the well's picture", long(live.PictureHash), long(rec.PictureHash), "the well's picture differs"},
  };
  int n = 0;
  // Once out is full, later differences are dropped, so a result equal to room may mean there were
  // more.
  for (const CheckpointDifference& d : all)
    if (d.Played != d.Recorded && n < room) out[n++] = d;
  return n;
}
