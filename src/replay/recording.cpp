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

namespace {

constexpr const char* ReplayFolder = "replays";
constexpr const char* ReplaySuffix = ".bwreplay";
// Kept however old: the newest hundred, and those still in the table.
constexpr int KeptReplays = 100;
constexpr int CheckpointTicks = 18;

bool Recording = false;
bool CurtainSeen = false;
bool Written = false;
uint32_t Ticks = 0;
ReplayStart Start;
ReplayCheckpoint Checkpoints[ReplayMostCheckpoints];
uint32_t CheckpointCount = 0;
uint32_t EndPass = 0;

// The file's bytes, and a second replay's room for reading old ones while
// pruning.
uint8_t Encoded[ReplayMostFileBytes];
InputEvent OldEvents[ReplayMostEvents];
ReplayCheckpoint OldCheckpoints[ReplayMostCheckpoints];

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
  Replay old{};
  old.Events = OldEvents;
  old.Checkpoints = OldCheckpoints;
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
