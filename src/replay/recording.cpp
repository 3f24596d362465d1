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
#include "replay/end_check.h"

namespace {

bool Recording = false;
bool CurtainSeen = false;
bool Written = false;
uint32_t Ticks = 0;
ReplayStart Start;
ReplayCheckpoint Checkpoints[ReplayMostCheckpoints];
uint32_t CheckpointCount = 0;
uint32_t EndPass = 0;

// The game at its last timer tick: where a replay left unfinished ends,
// since the game played back can be held to it there exactly. A game
// left, or one past what a file holds, is kept to here.
struct TickMoment {
  ReplayCheckpoint Figures;
  uint32_t Passes;
  size_t Events;
  uint32_t Checkpoints;  // the checkpoints taken by then
  bool Any;              // a tick has come
};
TickMoment LastTick;
// Past a file's room the recording stops at the tick before, and the game
// goes on unrecorded: its replay is kept, unfinished, to that tick.
bool Full = false;
// The events' bytes in the file so far, counted as they come.
size_t Scanned = 0, Keys = 0, Readings = 0, Gaps = 0;
uint32_t LastPass = 0;

// The file's bytes.
uint8_t Encoded[ReplayMostFileBytes];

void CountNewEvents() {
  size_t count = 0;
  const InputEvent* events = InputLogEvents(count);
  for (; Scanned < count; ++Scanned) {
    const InputEvent& e = events[Scanned];
    if (e.Pass - LastPass > 0xffff) ++Gaps;
    LastPass = e.Pass;
    ++(e.Kind == InputKey ? Keys : Readings);
  }
}

// Whether the game so far, with so many checkpoints more, still fits a file.
bool Fits(uint32_t moreCheckpoints) {
  CountNewEvents();
  return !InputLogFull() && CheckpointCount + moreCheckpoints <= ReplayMostCheckpoints &&
         ReplayFileBytes(Keys, Readings, Gaps, CheckpointCount + moreCheckpoints) <= ReplayMostFileBytes;
}

void AddCheckpoint() { TakeCheckpoint(Ticks, Checkpoints[CheckpointCount++]); }

void NoteTick() {
  size_t count = 0;
  InputLogEvents(count);
  TakeCheckpoint(Ticks, LastTick.Figures);
  LastTick.Passes = GamePasses();
  LastTick.Events = count;
  LastTick.Checkpoints = CheckpointCount;
  LastTick.Any = true;
}

void TakeName(char (&name)[8]) {
  size_t n = 0;
  for (int p = 1; p <= 7; ++p)
    if (EnteredName[p] >= 'A' && EnteredName[p] <= 'Z') name[n++] = char(EnteredName[p]);
  name[n] = 0;
}

// The figures a replay keeps: a finished game's at its curtain; one left
// unfinished, those of its last tick (the start's, before one).
ReplayFooter KeptFigures(bool finished) {
  ReplayFooter f{};
  f.Finished = finished;
  if (finished) {
    f.Score = Score;
    f.Lines = LinesCleared;
    f.Level = Level;
    f.Minutes = PlayTime.Minutes;
    f.Seconds = PlayTime.Seconds;
  } else if (LastTick.Any) {
    f.Score = LastTick.Figures.Score;
    f.Lines = LastTick.Figures.Lines;
    f.Level = LastTick.Figures.Level;
    f.Minutes = LastTick.Figures.PlayMinutes;
    f.Seconds = LastTick.Figures.PlaySeconds;
  } else {
    f.Level = Start.Level;
  }
  return f;
}

void FillFooter(ReplayFooter& f, bool finished) {
  f = KeptFigures(finished);
  if (finished) TakeName(f.Name);
  const DateTime now = LocalDateTime();
  std::snprintf(f.Date, sizeof f.Date, "%04d-%02d-%02d %02d:%02d:%02d", now.Year, now.Month, now.Day, now.Hours,
                now.Minutes, now.Seconds);
  std::snprintf(f.Build, sizeof f.Build, "%s", BuildName());
}

// The game into Encoded: whole to its curtain, or unfinished to its last
// tick. Its size, 0 when it does not fit.
size_t EncodeGame(bool finished) {
  size_t eventCount = 0;
  const InputEvent* events = InputLogEvents(eventCount);
  Replay replay{};
  replay.Format = ReplayFormat;
  replay.Start = Start;
  replay.Events = const_cast<InputEvent*>(events);
  replay.Checkpoints = Checkpoints;
  if (finished) {
    replay.EndPass = EndPass;
    replay.EventCount = uint32_t(eventCount);
    replay.CheckpointCount = CheckpointCount;
  } else {
    // The checkpoints to the last tick, and that tick's own unless it was
    // one of them; the events it had seen.
    // Nothing is taken after the last tick but the curtain's, which a game
    // kept unfinished never takes: the tick's own goes in the next place.
    uint32_t n = LastTick.Any ? LastTick.Checkpoints : 0;
    if (LastTick.Any && (n == 0 || Checkpoints[n - 1].Tick != LastTick.Figures.Tick) && n == CheckpointCount &&
        n < ReplayMostCheckpoints)
      Checkpoints[n++] = LastTick.Figures;
    replay.CheckpointCount = n;
    replay.EndPass = LastTick.Any ? LastTick.Passes : 0;
    replay.EventCount = uint32_t(LastTick.Any ? LastTick.Events : (eventCount < 1 ? eventCount : 1));
  }
  FillFooter(replay.Footer, finished);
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
  // Named by the score it keeps, which for a game left is its last tick's.
  if (!WriteNewReplay(Encoded, bytes, long(KeptFigures(finished).Score), path, sizeof path, why)) {
    std::fprintf(stderr, "blockwell: the game's replay could not be written to %s: %s\n", path, why.c_str());
    return;
  }
  // Only now: a failed write leaves the copy kept as the game went.
  KeepUnfinishedReplay(nullptr, 0);
  PruneReplays(path);
  ReplaysChanged();
}

// The game so far, for a machine that keeps it as the game goes: up to
// this tick, unfinished.
void KeepSoFar() {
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
  Full = false;
  Ticks = 0;
  CheckpointCount = 0;
  EndPass = 0;
  LastTick = TickMoment{};
  Scanned = Keys = Readings = Gaps = 0;
  LastPass = 0;
}

void ReplayTick() {
  if (PlayingReplay()) {
    CheckPlayedTick();
    return;
  }
  if (!Recording || CurtainSeen || Full) return;
  ++Ticks;
  const bool periodic = Ticks % CheckpointTicks == 0;
  // Room for this tick's checkpoint and the end's after it.
  if (!Fits(periodic ? 2 : 1)) {
    Full = true;
    StopInputLog();
    return;
  }
  if (periodic) AddCheckpoint();
  NoteTick();
  if (periodic && ReplaysKeptAsTheyGo()) KeepSoFar();
}

void ReplayCurtain() {
  if (PlayingReplay()) {
    CheckPlayedCurtain();
    return;
  }
  if (!Recording || CurtainSeen) return;
  CurtainSeen = true;
  StopInputLog();
  if (Full || !Fits(1)) {
    // Kept to the last tick that fitted, as a game left there.
    Full = true;
    return;
  }
  EndPass = GamePasses();
  AddCheckpoint();
}

void ReplayGameSaved() {
  if (Recording && CurtainSeen) WriteReplay(!Full);
}

void ReplayLeaving() {
  if (!Recording) return;
  WriteReplay(CurtainSeen && !Full);
}
