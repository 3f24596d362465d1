#include "replay/playback.h"

#include <cstdio>
#include <cstring>

#include "display/screen.h"
#include "game/counters.h"
#include "game/game_loop.h"
#include "game/game_screen.h"
#include "music/music.h"
#include "platform/platform.h"
#include "replay/replay.h"
#include "replay/replay_file.h"
#include "replay/replay_io.h"
#include "replay/replay_state.h"

namespace {

// One timer tick is 1000 passes of 55 us.
constexpr int TickMillis = 55;

InputEvent Events[ReplayMostEvents];
ReplayCheckpoint Recorded[ReplayMostCheckpoints];
Replay Played{};

bool Playing = false;
bool Watching = false;
const char* PlayedName = "";
uint32_t Ticks = 0;
uint32_t NextCheckpoint = 0;
bool CurtainCame = false;
uint32_t CurtainPass = 0;
// The first place the game played back went another way.
bool WentOtherWay = false;
uint32_t DiffersAt = 0;
char What[128];
long PauseAtTick = 0;
long SnapTick = 0;
const char* SnapPath = nullptr;

void TickTime(uint32_t tick, char* out, size_t room) {
  const unsigned long seconds = (unsigned long)tick * TickMillis / 1000;
  std::snprintf(out, room, "%lu:%02lu", seconds / 60, seconds % 60);
}

void NoteDifference(const char* what) {
  if (WentOtherWay) return;
  WentOtherWay = true;
  DiffersAt = Ticks;
  std::snprintf(What, sizeof What, "%s", what);
  if (Watching) {
    char at[16];
    TickTime(Ticks, at, sizeof at);
    std::fprintf(stderr, "%s: differs at %s (tick %lu): %s\n", PlayedName, at, (unsigned long)Ticks, What);
  }
}

void Compare(const ReplayCheckpoint& recorded) {
  ReplayCheckpoint live;
  TakeCheckpoint(Ticks, live);
  char what[128];
  DescribeDifference(live, recorded, what, sizeof what);
  if (what[0]) NoteDifference(what);
}

enum class Outcome : uint8_t { Verified, Differs, Unreadable, Missing, Left };

struct Verdict {
  Outcome Result;
  char Reason[128];  // Unreadable: why
};

// Reads and decodes a file into Played.
bool Load(const char* file, Verdict& v) {
  void* data = nullptr;
  size_t size = 0;
  switch (ReadReplayFile(file, data, size)) {
    case ReplayFileRead::Read: break;
    case ReplayFileRead::Missing:
      v.Result = Outcome::Missing;
      std::snprintf(v.Reason, sizeof v.Reason, "no such file");
      return false;
    case ReplayFileRead::NotAFile:
      v.Result = Outcome::Unreadable;
      std::snprintf(v.Reason, sizeof v.Reason, "not a plain file");
      return false;
    case ReplayFileRead::TooLarge:
      v.Result = Outcome::Unreadable;
      std::snprintf(v.Reason, sizeof v.Reason, "larger than any replay");
      return false;
    case ReplayFileRead::Unreadable:
      v.Result = Outcome::Unreadable;
      std::snprintf(v.Reason, sizeof v.Reason, "cannot be read");
      return false;
  }
  Played = Replay{};
  Played.Events = Events;
  Played.Checkpoints = Recorded;
  const ReplayRead read =
      DecodeReplay(static_cast<const uint8_t*>(data), size, Played, v.Reason, sizeof v.Reason);
  ReleaseReplayFile(data);
  if (read != ReplayRead::Ok) {
    v.Result = Outcome::Unreadable;
    return false;
  }
  return true;
}

// Plays the loaded replay from its start to its end.
Outcome Play() {
  Ticks = 0;
  NextCheckpoint = 0;
  CurtainCame = false;
  CurtainPass = 0;
  WentOtherWay = false;
  What[0] = 0;
  PutReplayStart(Played.Start);
  StartPlayback(Played.Events, Played.EventCount, Played.Start.Seed, Played.EndPass);
  // A tick comes in the last of its thousand passes.
  if (PauseAtTick > 0) PausePlaybackAt(uint32_t(PauseAtTick) * 1000 - 1);
  Playing = true;
  bool left = false;
#if defined(__cpp_exceptions)
  try {
#endif
    DrawGameScreen();
    RunGame();
#if defined(__cpp_exceptions)
  } catch (const PlaybackStop& stop) {
    left = stop.Why == PlaybackEnd::Left;
  }
#endif
  Playing = false;
  StopPlayback();
  if (left) return Outcome::Left;
  if (!WentOtherWay && Played.Footer.Finished) {
    if (!CurtainCame) {
      NoteDifference("the game went on past its recorded end");
    } else if (CurtainPass != Played.EndPass) {
      char what[96];
      std::snprintf(what, sizeof what, "the game ended at pass %lu, recorded %lu", (unsigned long)CurtainPass,
                    (unsigned long)Played.EndPass);
      NoteDifference(what);
    }
  } else if (!WentOtherWay && CurtainCame) {
    NoteDifference("the game ended where the recording goes on");
  }
  return WentOtherWay ? Outcome::Differs : Outcome::Verified;
}

int ExitOf(Outcome o) {
  switch (o) {
    case Outcome::Verified:
    case Outcome::Left: return VerifiedExit;
    case Outcome::Differs: return DiffersExit;
    case Outcome::Unreadable: return UnreadableExit;
    case Outcome::Missing: return MissingExit;
  }
  return UnreadableExit;
}

// A string as JSON has it.
void PutJsonString(const char* s) {
  std::putchar('"');
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(s); *p; ++p) {
    if (*p == '"' || *p == '\\')
      std::printf("\\%c", *p);
    else if (*p < 0x20)
      std::printf("\\u%04x", *p);
    else
      std::putchar(*p);
  }
  std::putchar('"');
}

void Report(const char* file, const Verdict& v, bool json) {
  const ReplayFooter& f = Played.Footer;
  char at[16];
  TickTime(DiffersAt, at, sizeof at);
  if (json) {
    std::printf("{\"file\": ");
    PutJsonString(file);
    switch (v.Result) {
      case Outcome::Verified:
      case Outcome::Left:
        std::printf(", \"verdict\": \"verified\", \"score\": %ld, \"lines\": %d, \"level\": %d, \"time\": \"%d:%02d\", "
                    "\"name\": ",
                    long(f.Score), int(f.Lines), int(f.Level), int(f.Minutes), int(f.Seconds));
        PutJsonString(f.Name);
        std::printf(", \"finished\": %s, \"date\": ", f.Finished ? "true" : "false");
        PutJsonString(f.Date);
        std::printf(", \"build\": ");
        PutJsonString(f.Build);
        break;
      case Outcome::Differs:
        std::printf(", \"verdict\": \"differs\", \"at\": \"%s\", \"tick\": %lu, \"what\": ", at, (unsigned long)DiffersAt);
        PutJsonString(What);
        break;
      case Outcome::Unreadable:
      case Outcome::Missing:
        std::printf(", \"verdict\": \"%s\", \"reason\": ", v.Result == Outcome::Missing ? "missing" : "unreadable");
        PutJsonString(v.Reason);
        break;
    }
    std::printf(", \"exit\": %d}\n", ExitOf(v.Result));
  } else {
    switch (v.Result) {
      case Outcome::Verified:
      case Outcome::Left:
        std::printf("%s: score %ld, lines %d, level %d, time %d:%02d, name %s: verified%s\n", file, long(f.Score),
                    int(f.Lines), int(f.Level), int(f.Minutes), int(f.Seconds), f.Name[0] ? f.Name : "(none)",
                    f.Finished ? "" : " (as far as it was played: the game was left unfinished)");
        break;
      case Outcome::Differs:
        std::printf("%s: differs at %s (tick %lu): %s\n", file, at, (unsigned long)DiffersAt, What);
        break;
      case Outcome::Unreadable:
      case Outcome::Missing: std::printf("%s: %s\n", file, v.Reason); break;
    }
  }
  std::fflush(stdout);
}

void LeaveVerifying() { EndProgram(InterruptedExit); }

}  // namespace

bool PlayingReplay() { return Playing; }

void SnapPlaybackAt(long tick, const char* path) {
  SnapTick = tick;
  SnapPath = path;
}

void CheckPlayedTick() {
  ++Ticks;
  if (SnapPath && long(Ticks) == SnapTick) {
    char why[160];
    if (!WriteScreenPng(SnapPath, why, sizeof why))
      std::fprintf(stderr, "blockwell: cannot write %s: %s\n", SnapPath, why);
  }
  // Every checkpoint but the last, which is the game's end.
  while (NextCheckpoint + 1 < Played.CheckpointCount && Recorded[NextCheckpoint].Tick <= Ticks) {
    if (Recorded[NextCheckpoint].Tick == Ticks) Compare(Recorded[NextCheckpoint]);
    ++NextCheckpoint;
  }
}

void CheckPlayedCurtain() {
  if (CurtainCame) return;
  CurtainCame = true;
  CurtainPass = GamePasses();
  if (!Played.Footer.Finished || Played.CheckpointCount == 0) return;
  const ReplayCheckpoint& last = Recorded[Played.CheckpointCount - 1];
  if (last.Tick != Ticks) {
    char what[96];
    std::snprintf(what, sizeof what, "the game ended at tick %lu, recorded %lu", (unsigned long)Ticks,
                  (unsigned long)last.Tick);
    NoteDifference(what);
    return;
  }
  Compare(last);
  const ReplayFooter& f = Played.Footer;
  char what[96] = "";
  if (Score != f.Score)
    std::snprintf(what, sizeof what, "final score %ld, recorded %ld", long(Score), long(f.Score));
  else if (LinesCleared != f.Lines || Level != f.Level || PlayTime.Minutes != f.Minutes ||
           PlayTime.Seconds != f.Seconds)
    std::snprintf(what, sizeof what, "final figures other than the footer's");
  if (what[0]) NoteDifference(what);
}

int WatchReplays(const char* const* files, int count, long pauseAtTick) {
  Watching = true;
  PauseAtTick = pauseAtTick;
  StartMusic();
  EnterGraphicsMode();
  int worst = VerifiedExit;
  for (int i = 0; i < count; ++i) {
    Verdict v{};
    PlayedName = files[i];
    if (!Load(files[i], v)) {
      Report(files[i], v, false);
      if (ExitOf(v.Result) > worst) worst = ExitOf(v.Result);
      continue;
    }
    v.Result = Play();
    if (v.Result == Outcome::Left) break;
    Report(files[i], v, false);
    if (ExitOf(v.Result) > worst) worst = ExitOf(v.Result);
    // The last picture a while, as the game's own screens stay.
    WaitMilliseconds(2000);
  }
  return worst;
}

int VerifyReplays(const char* const* files, int count, bool json) {
  Watching = false;
  SetWayOut(LeaveVerifying);
  PlayWithoutPicture();
  EnterGraphicsMode();
  int worst = VerifiedExit;
  for (int i = 0; i < count; ++i) {
    Verdict v{};
    PlayedName = files[i];
    if (Load(files[i], v)) v.Result = Play();
    Report(files[i], v, json);
    if (ExitOf(v.Result) > worst) worst = ExitOf(v.Result);
  }
  return worst;
}
