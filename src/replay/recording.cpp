// Every game recorded, from its reseed to its curtain, and written beside
// the table as replays/YYYYMMDD-HHMMSS-SCORE.bwreplay: the last hundred
// kept, and any game still in the high-score table.
#include <cstdio>
#include <cstring>

#include "frontend/high_scores.h"
#include "game/counters.h"
#include "platform/platform.h"
#include "replay/playback.h"
#include "replay/replay.h"
#include "replay/replay_io.h"
#include "replay/replay_state.h"
#include "replay/end_check.h"

namespace {

constexpr const char* ReplayFolder = "replays";
constexpr const char* ReplaySuffix = ".bwreplay";
// Kept however old: the newest hundred, and those still in the table.
constexpr int KeptReplays = 100;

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

// A finished game's footer has the game's figures at its curtain; one left
// unfinished, those of its last tick (the start's, before one).
void FillFooter(ReplayFooter& f, bool finished) {
  f = ReplayFooter{};
  f.Finished = finished;
  if (finished) {
    f.Score = Score;
    f.Lines = LinesCleared;
    f.Level = Level;
    f.Minutes = PlayTime.Minutes;
    f.Seconds = PlayTime.Seconds;
    TakeName(f.Name);
  } else if (LastTick.Any) {
    f.Score = LastTick.Figures.Score;
    f.Lines = LastTick.Figures.Lines;
    f.Level = LastTick.Figures.Level;
    f.Minutes = LastTick.Figures.PlayMinutes;
    f.Seconds = LastTick.Figures.PlaySeconds;
  } else {
    f.Level = Start.Level;
  }
  const DateTime now = LocalDateTime();
  std::snprintf(f.Date, sizeof f.Date, "%04d-%02d-%02d %02d:%02d:%02d", now.Year, now.Month, now.Day, now.Hours,
                now.Minutes, now.Seconds);
  std::snprintf(f.Build, sizeof f.Build, "%s", BuildName());
}

// The footer's figures and name are those of an entry of the table.
bool InTable(const ReplayFooter& f) {
  for (int k = 1; k <= HighScoreEntries; ++k) {
    const HighScoreRecord& r = HighScoreTable[k];
    char name[8];
    size_t n = 0;
    for (int p = 1; p <= 7; ++p)
      if (r.Bytes[p] >= 'A' && r.Bytes[p] <= 'Z') name[n++] = char(r.Bytes[p]);
    name[n] = 0;
    if (RecordScore(r) == f.Score && RecordLines(r) == f.Lines && r.Bytes[16] == uint8_t(f.Level) &&
        r.Bytes[12] == uint8_t(f.Minutes) && r.Bytes[13] == uint8_t(f.Seconds) && std::strcmp(name, f.Name) == 0)
      return true;
  }
  return false;
}

bool StillInTable(const char* path) {
  void* data = nullptr;
  size_t size = 0;
  if (ReadReplayFile(path, data, size) != ReplayFileRead::Read) return false;
  // Only its footer is wanted: the events and checkpoints are not kept.
  Replay old{};
  char why[80];
  const bool kept = DecodeReplay(static_cast<const uint8_t*>(data), size, old, why, sizeof why) == ReplayRead::Ok &&
                    InTable(old.Footer);
  ReleaseReplayFile(data);
  return kept;
}

// The oldest beyond the newest hundred go, but for games still in the table.
void PruneReplays() {
  constexpr int Room = 1024;
  static char names[Room][FileNameRoom];
  const int found = ListFolder(ReplayFolder, ReplaySuffix, names, Room);
  const int listed = found < Room ? found : Room;
  for (int i = 0; i + KeptReplays < listed; ++i) {
    char path[FileNameRoom + 16];
    std::snprintf(path, sizeof path, "%s/%.*s", ReplayFolder, FileNameRoom - 1, names[i]);
    if (!StillInTable(path)) RemoveFile(path);
  }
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
  if (!bytes || !MakeFolder(ReplayFolder)) {
    std::fprintf(stderr, "blockwell: the game's replay could not be written\n");
    return;
  }
  const DateTime now = LocalDateTime();
  char path[128];
  for (int n = 1; n < 100; ++n) {
    char suffix[8] = "";
    if (n > 1) std::snprintf(suffix, sizeof suffix, "-%d", n);
    std::snprintf(path, sizeof path, "%s/%04d%02d%02d-%02d%02d%02d-%ld%s%s", ReplayFolder, now.Year, now.Month, now.Day,
                  now.Hours, now.Minutes, now.Seconds, long(Score), suffix, ReplaySuffix);
    if (!ReplayFileExists(path)) break;
  }
  if (!WriteReplayFile(path, Encoded, bytes)) {
    std::fprintf(stderr, "blockwell: the game's replay could not be written to %s\n", path);
    return;
  }
  // Only now: a failed write leaves the copy kept as the game went.
  KeepUnfinishedReplay(nullptr, 0);
  PruneReplays();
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
