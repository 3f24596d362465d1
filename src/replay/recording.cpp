// Every game recorded, from its reseed to its curtain, and written beside
// the table in replays/ (replay_names.cpp names, writes and prunes them).
#include <cstdio>
#include <cstring>
#include <string>

#include "frontend/high_scores.h"
#include "game/counters.h"
#include "platform/platform.h"
#include "replay/playback.h"
#include "replay/replay.h"
#include "replay/replay_names.h"
#include "replay/replay_state.h"

namespace {

constexpr int CheckpointTicks = 18;

bool Recording = false;
bool CurtainSeen = false;
bool Written = false;
uint32_t Ticks = 0;
ReplayStart Start;
ReplayCheckpoint Checkpoints[ReplayMostCheckpoints];
uint32_t CheckpointCount = 0;
uint32_t EndPass = 0;

// The file's bytes.
uint8_t Encoded[ReplayMostFileBytes];

void AddCheckpoint() {
  if (CheckpointCount == ReplayMostCheckpoints) return;
  TakeCheckpoint(Ticks, Checkpoints[CheckpointCount++]);
}

void TakeName(char (&name)[8]) {
  size_t n = 0;
  for (int p = 1; p <= 7; ++p)
    if (EnteredName[p] >= 'A' && EnteredName[p] <= 'Z') name[n++] = char(EnteredName[p]);
  name[n] = 0;
}

void FillFooter(ReplayFooter& f, bool finished) {
  f = ReplayFooter{};
  f.Finished = finished;
  f.Score = Score;
  f.Lines = LinesCleared;
  f.Level = Level;
  f.Minutes = PlayTime.Minutes;
  f.Seconds = PlayTime.Seconds;
  if (finished) TakeName(f.Name);
  const DateTime now = LocalDateTime();
  std::snprintf(f.Date, sizeof f.Date, "%04d-%02d-%02d %02d:%02d:%02d", now.Year, now.Month, now.Day, now.Hours,
                now.Minutes, now.Seconds);
  std::snprintf(f.Build, sizeof f.Build, "%s", BuildName());
}

// The game as recorded so far into Encoded; its size, 0 when it does not
// fit.
size_t EncodeGame(bool finished) {
  size_t eventCount = 0;
  const InputEvent* events = InputLogEvents(eventCount);
  Replay replay{};
  replay.Format = ReplayFormat;
  replay.Start = Start;
  replay.EndPass = EndPass;
  replay.EventCount = uint32_t(eventCount);
  replay.Events = const_cast<InputEvent*>(events);
  replay.CheckpointCount = CheckpointCount;
  replay.Checkpoints = Checkpoints;
  // A game longer than the log holds is kept as far as it goes.
  FillFooter(replay.Footer, finished && !InputLogFull());
  return EncodeReplay(replay, Encoded, sizeof Encoded);
}

void WriteReplay(bool finished) {
  if (Written) return;
  Written = true;
  Recording = false;
  StopInputLog();
  const size_t bytes = EncodeGame(finished);
  if (!bytes) {
    std::fprintf(stderr, "blockwell: the game's replay could not be written: it is larger than a replay holds\n");
    return;
  }
  char path[FileNameRoom + 16];
  std::string why;
  if (!WriteNewReplay(Encoded, bytes, long(Score), path, sizeof path, why)) {
    std::fprintf(stderr, "blockwell: the game's replay could not be written to %s: %s\n", path, why.c_str());
    return;
  }
  // Only now: a failed write leaves the copy kept as the game went.
  KeepUnfinishedReplay(nullptr, 0);
  PruneReplays(path);
  ReplaysChanged();
}

// The game so far, for a machine that keeps it as the game goes: up to
// this checkpoint, unfinished.
void KeepSoFar() {
  EndPass = GamePasses();
  const size_t bytes = EncodeGame(false);
  if (bytes) KeepUnfinishedReplay(Encoded, bytes);
}

}  // namespace

void BeginReplay() {
  Recording = false;
  if (PlayingReplay() || !KeepReplays()) return;
  StartInputLog();
  TakeReplayStart(Start);
  Recording = true;
  CurtainSeen = false;
  Written = false;
  Ticks = 0;
  CheckpointCount = 0;
  EndPass = 0;
}

void ReplayTick() {
  if (PlayingReplay()) {
    CheckPlayedTick();
    return;
  }
  if (!Recording || CurtainSeen) return;
  if (++Ticks % CheckpointTicks != 0) return;
  AddCheckpoint();
  if (ReplaysKeptAsTheyGo()) KeepSoFar();
}

void ReplayCurtain() {
  if (PlayingReplay()) {
    CheckPlayedCurtain();
    return;
  }
  if (!Recording || CurtainSeen) return;
  CurtainSeen = true;
  EndPass = GamePasses();
  AddCheckpoint();
  StopInputLog();
}

void ReplayGameSaved() {
  if (Recording && CurtainSeen) WriteReplay(true);
}

void ReplayLeaving() {
  if (!Recording) return;
  if (!CurtainSeen) {
    EndPass = GamePasses();
    AddCheckpoint();
  }
  WriteReplay(CurtainSeen);
}
