/*
 * Plays recorded games through the real game loop and judges whether they go the way they were
 * recorded. WatchReplays and VerifyReplays take files one at a time down the same path: Load
 * decodes into Played, Judged tests what the file claims, Play runs the game, and Report prints
 * the verdict. While the game runs, its loop calls back into CheckPlayedTick and
 * CheckPlayedCurtain, which hold the live game against the recorded checkpoints and leave the
 * first difference in file-level state. Play reads that state once the loop has stopped, so it
 * must be cleared before each run, and two replays cannot be played at once.
 */
#include "replay/playback.h"

#include <cstdio>
#include <cstring>
#include <string>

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
#include "replay/end_check.h"
#include "replay/start_check.h"
#include "replay/verdict_text.h"

namespace {

// One timer tick is 1000 passes of 55 us.
constexpr int TickMillis = 55;

// Decoding buffers shared by all files: Load points Played at them, so loading the next replay
// overwrites the last one's events and checkpoints.
InputEvent Events[ReplayMostEvents];
ReplayCheckpoint Recorded[ReplayMostCheckpoints];
Replay Played{};

// True from just before the game is drawn until its loop has stopped. The recorder's hooks ask for
// it through PlayingReplay and then check instead of record.
bool Playing = false;
bool Watching = false;
const char* PlayedName = "";
// Timer ticks since the current run's start, and the index of the first checkpoint not yet passed.
// Both begin at 0 again when a seek replays the game.
uint32_t Ticks = 0;
uint32_t NextCheckpoint = 0;
bool CurtainCame = false;
uint32_t CurtainPass = 0;
// The first place the game played back went another way.
bool WentOtherWay = false;
// Tick of the first difference; it means something only while WentOtherWay is set.
uint32_t DiffersAt = 0;
char What[256];
// Every figure and hash that differs at that checkpoint.
CheckpointDifference Differences[10];
int DifferenceCount = 0;
// The last checkpoint held against the game: what a game left unfinished
// is proved to have reached.
const ReplayCheckpoint* LastCompared = nullptr;
// 0 for no pause. A seek takes precedence over it in Play.
long PauseAtTick = 0;
// Where the watcher opens the replay (--at), -1 at its start.
long AtTick = -1;
// A difference is told to the watcher once, however often a seek plays
// the game through it again.
bool Told = false;
long SnapTick = 0;
const char* SnapPath = nullptr;

// Minutes and seconds of play at a tick, rounded down: tick 1200 is 1200 * 55 / 1000 = 66 seconds,
// written "1:06".
void TickTime(uint32_t tick, char* out, size_t room) {
  const unsigned long seconds = (unsigned long)tick * TickMillis / 1000;
  std::snprintf(out, room, "%lu:%02lu", seconds / 60, seconds % 60);
}

// The first difference wins: later ones are likely its consequences, and returning early keeps
// DiffersAt, What and Differences describing the same moment. Callers can therefore report in
// order of importance without asking whether something was noted before.
void NoteDifference(const char* what, const CheckpointDifference* differences = nullptr, int count = 0) {
  if (WentOtherWay) return;
  WentOtherWay = true;
  DiffersAt = Ticks;
  std::snprintf(What, sizeof What, "%s", what);
  DifferenceCount = 0;
  for (int i = 0; i < count && i < int(sizeof Differences / sizeof Differences[0]); ++i)
    Differences[DifferenceCount++] = differences[i];
  // WentOtherWay is cleared by every seek but Told only by the next file, so replaying past the
  // same spot sets the verdict again without printing the line again.
  if (Watching && !Told) {
    Told = true;
    char at[16];
    TickTime(Ticks, at, sizeof at);
    std::fprintf(stderr, "%s: differs at %s (tick %lu): %s\n", ShownInVerdict(PlayedName).c_str(), at,
                 (unsigned long)Ticks, What);
  }
}

// The argument has to be an element of Recorded: LastCompared keeps its address, and Play tests
// that address to see whether the last checkpoint was reached. It is set before the differences
// are counted, so a checkpoint that differs still counts as reached.
void Compare(const ReplayCheckpoint& recorded) {
  ReplayCheckpoint live;
  TakeCheckpoint(Ticks, live);
  CheckpointDifference found[10];
  const int count = ListDifferences(live, recorded, found, 10);
  LastCompared = &recorded;
  if (count == 0) return;
  // Each as "score 1050, recorded 1150", a hash as what it shows.
  std::string what;
  for (int i = 0; i < count; ++i) {
    if (!what.empty()) what += "; ";
    if (found[i].Hash) {
      what += found[i].Hash;
    } else {
      what += std::string(found[i].Field) + " " + std::to_string(found[i].Played) + ", recorded " +
              std::to_string(found[i].Recorded);
    }
  }
  NoteDifference(what.c_str(), found, count);
}

// The order here carries no weight; how bad an outcome is comes from the number ExitOf gives it.
enum class Outcome : uint8_t { Verified, Differs, BadStart, BadEnd, Unreadable, Damaged, Missing, Left };

// Value-initialised it reads Verified with an empty reason. Load and Judged write to it only on
// failure, so Result counts as a verdict only after one of them has failed or Play's outcome has
// been stored.
struct Verdict {
  Outcome Result;
  char Reason[256];  // all but Verified and Differs: why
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
  // Cleared so nothing of the file before stays, then given its arrays, since DecodeReplay stores
  // events and checkpoints only where the pointers are set.
  Played = Replay{};
  Played.Events = Events;
  Played.Checkpoints = Recorded;
  const ReplayRead read =
      DecodeReplay(static_cast<const uint8_t*>(data), size, Played, v.Reason, sizeof v.Reason);
  // Decoding has copied all it keeps into Played and the arrays, so the file's bytes can go
  // whether it succeeded or not.
  ReleaseReplayFile(data);
  if (read != ReplayRead::Ok) {
    // Damaged is kept for a failed checksum. A foreign file, a newer format or a broken layout all
    // become Unreadable, with the decoder's reason telling them apart.
    v.Result = read == ReplayRead::BadChecksum ? Outcome::Damaged : Outcome::Unreadable;
    return false;
  }
  return true;
}

// What the file says of itself, before any of it reaches the game: a start
// a game begins from, a clock that keeps time, an end that hangs together.
bool Judged(Verdict& v) {
  // The 20 characters put before it and at most 199 of this text fit the 256 of Reason, so nothing
  // is cut.
  char why[200];
  if (!CheckReplayStart(Played, why, sizeof why)) {
    v.Result = Outcome::BadStart;
    std::snprintf(v.Reason, sizeof v.Reason, "not a game's start: %s", why);
    return false;
  }
  // A clock that fails is reported as a bad start too, with the checker's own words as the reason.
  if (!CheckReplayClock(Played, v.Reason, sizeof v.Reason)) {
    v.Result = Outcome::BadStart;
    return false;
  }
  if (!CheckReplayEnd(Played, v.Reason, sizeof v.Reason)) {
    v.Result = Outcome::BadEnd;
    return false;
  }
  return true;
}

// A tick comes in the last of its thousand passes.
uint32_t PassOfTick(long tick) { return tick > 0 ? uint32_t(tick) * 1000 - 1 : 0; }

// Plays the loaded replay from its start to its end; a seek plays it again
// from its start to the tick asked, and on from there.
Outcome Play() {
  // The first run seeks when the watcher gave a tick; later runs seek to the tick the stopped
  // playback asks for.
  bool seek = AtTick >= 0;
  long seekTo = AtTick;
  bool left = false, ranOut = false;
  for (bool again = true; again;) {
    again = false;
    // All that the tick and curtain hooks leave behind is cleared, or a run after a seek would be
    // judged by the ticks and differences of the run before it.
    Ticks = 0;
    NextCheckpoint = 0;
    CurtainCame = false;
    CurtainPass = 0;
    WentOtherWay = false;
    What[0] = 0;
    DifferenceCount = 0;
    LastCompared = nullptr;
    PutReplayStart(Played.Start);
    StartPlayback(Played.Events, Played.EventCount, Played.Start.Seed, Played.EndPass);
    if (seek) {
      // Clamped first, so the pass sought lies within the replay: tick 18 is sought at pass 17999,
      // tick 0 at pass 0.
      const long tick = SeekReplay(seekTo);
      SeekPlaybackTo(PassOfTick(tick));
      // The watcher is told where a seek lands, in the verdicts' own time.
      if (Watching) {
        char at[16];
        TickTime(uint32_t(tick), at, sizeof at);
        std::fprintf(stderr, "%s: at %s (tick %ld)\n", ShownInVerdict(PlayedName).c_str(), at, tick);
      }
    }
    else if (PauseAtTick > 0)
      PausePlaybackAt(PassOfTick(PauseAtTick));
    // Must be set before the game is drawn: the reseed there calls BeginReplay, which would start
    // recording this game if PlayingReplay were still false.
    Playing = true;
#if defined(__cpp_exceptions)
    // A playback stopped from outside the game's own end comes out of RunGame as a PlaybackStop.
    // Built without exceptions, the loop runs once and both left and ranOut stay false.
    try {
#endif
      DrawGameScreen();
      RunGame();
#if defined(__cpp_exceptions)
    } catch (const PlaybackStop& stop) {
      left = stop.Why == PlaybackEnd::Left;
      ranOut = stop.Why == PlaybackEnd::RanOut;
      // Only a seek goes round again. Leaving, running out of inputs, or a plain return from
      // RunGame ends the loop.
      again = seek = stop.Why == PlaybackEnd::Seek;
      seekTo = PlaybackSeekTick();
    }
#endif
  }
  Playing = false;
  // Read before StopPlayback, so the count is the one the game stopped at, for the test of a game
  // that ran out of inputs.
  const uint32_t passes = GamePasses();
  StopPlayback();
  // A game the watcher walked away from is not judged, as it would otherwise seem to have missed
  // its recorded end.
  if (left) return Outcome::Left;
  if (!WentOtherWay && Played.Footer.Finished) {
    if (!CurtainCame) {
      NoteDifference("the game went on past its recorded end");
    } else if (CurtainPass != Played.EndPass) {
      // Checkpoints are blind between ticks: a curtain at pass 25300 and a recorded end at 25400
      // both fall after tick 25, and only this comparison tells them apart.
      char what[96];
      std::snprintf(what, sizeof what, "the game ended at pass %lu, recorded %lu", (unsigned long)CurtainPass,
                    (unsigned long)Played.EndPass);
      NoteDifference(what);
    }
  } else if (!WentOtherWay && CurtainCame) {
    // From here on the recording is an unfinished one, which by its own account has no curtain.
    NoteDifference("the game ended where the recording goes on");
  } else if (!WentOtherWay && ranOut && passes <= Played.EndPass) {
    // Short of its end the game asked for a key the recording does not hold.
    char what[96];
    std::snprintf(what, sizeof what, "the game asked for a key at pass %lu, where the recording holds none",
                  (unsigned long)passes);
    NoteDifference(what);
  } else if (!WentOtherWay && LastCheckpointComparable(Played) && Played.CheckpointCount > 0 &&
             LastCompared != &Recorded[Played.CheckpointCount - 1]) {
    // Catches a game that stopped quietly before the end, with each checkpoint it did reach
    // agreeing.
    NoteDifference("the game was left before its last checkpoint");
  }
  return WentOtherWay ? Outcome::Differs : Outcome::Verified;
}

// The callers keep the largest code, so the numbers rank the outcomes: missing (66) over
// unreadable or damaged (65), over a difference or a bad start or end (1), over verified (0).
int ExitOf(Outcome o) {
  switch (o) {
    case Outcome::Verified:
    case Outcome::Left: return VerifiedExit;
    case Outcome::Differs:
    case Outcome::BadStart:
    case Outcome::BadEnd: return DiffersExit;
    case Outcome::Unreadable:
    case Outcome::Damaged: return UnreadableExit;
    case Outcome::Missing: return MissingExit;
  }
  return UnreadableExit;
}

const char* VerdictWord(Outcome o) {
  switch (o) {
    case Outcome::Verified:
    case Outcome::Left: return "verified";
    case Outcome::Differs: return "differs";
    case Outcome::BadStart: return "bad-start";
    case Outcome::BadEnd: return "bad-end";
    case Outcome::Unreadable: return "unreadable";
    case Outcome::Damaged: return "damaged";
    case Outcome::Missing: return "missing";
  }
  return "unreadable";
}

// The figures a verdict can vouch for: a finished game's footer (held to
// the game at its curtain); of a game left, the last checkpoint held
// against the game (the start's before one).
struct Proven {
  long Score;
  int Lines, Level, Minutes, Seconds;
};
Proven ProvenFigures() {
  const ReplayFooter& f = Played.Footer;
  if (f.Finished) return {long(f.Score), f.Lines, f.Level, f.Minutes, f.Seconds};
  // No checkpoint was held against the game, so only the starting level can be vouched for and the
  // rest is zero, whatever the footer says.
  if (!LastCompared) return {0, 0, Played.Start.Level, 0, 0};
  const ReplayCheckpoint& c = *LastCompared;
  return {long(c.Score), c.Lines, c.Level, c.PlayMinutes, c.PlaySeconds};
}

void Report(const char* file, const Verdict& v, bool json) {
  const ReplayFooter& f = Played.Footer;
  char at[16];
  TickTime(DiffersAt, at, sizeof at);
  // Whether the file was decoded. When it was not, Played may still hold the file before it, so
  // its format must not be printed.
  const bool read = v.Result == Outcome::Verified || v.Result == Outcome::Left || v.Result == Outcome::Differs ||
                    v.Result == Outcome::BadStart || v.Result == Outcome::BadEnd;
  if (json) {
    // Gathers over all the strings below whether one had bytes replaced, so the field that tells
    // of it has to come after the last of them.
    bool replaced = false;
    std::string out = "{\"file\": " + JsonString(file, replaced);
    out += std::string(", \"verdict\": \"") + VerdictWord(v.Result) + "\"";
    char text[512];
    switch (v.Result) {
      case Outcome::Verified:
      case Outcome::Left: {
        const Proven p = ProvenFigures();
        std::snprintf(text, sizeof text, ", \"score\": %ld, \"lines\": %d, \"level\": %d, \"time\": \"%d:%02d\"",
                      p.Score, p.Lines, p.Level, p.Minutes, p.Seconds);
        out += text;
        out += ", \"name\": " + JsonString(f.Name, replaced);
        out += std::string(", \"finished\": ") + (f.Finished ? "true" : "false");
        out += ", \"date\": " + JsonString(f.Date, replaced);
        out += ", \"build\": " + JsonString(f.Build, replaced);
        break;
      }
      case Outcome::Differs: {
        std::snprintf(text, sizeof text, ", \"at\": \"%s\", \"tick\": %lu, \"what\": ", at, (unsigned long)DiffersAt);
        out += text + JsonString(What, replaced);
        out += ", \"differences\": [";
        // Empty for a difference that came from no checkpoint, such as a curtain at the wrong
        // pass.
        for (int i = 0; i < DifferenceCount; ++i) {
          const CheckpointDifference& d = Differences[i];
          // The mask keeps a hash to eight hex digits where long has 64 bits: -1 would otherwise
          // print sixteen f's.
          if (d.Hash)
            std::snprintf(text, sizeof text, "%s{\"field\": \"%s\", \"played\": \"%08lx\", \"recorded\": \"%08lx\"}",
                          i ? ", " : "", d.Field, (unsigned long)d.Played & 0xffffffffUL,
                          (unsigned long)d.Recorded & 0xffffffffUL);
          else
            std::snprintf(text, sizeof text, "%s{\"field\": \"%s\", \"played\": %ld, \"recorded\": %ld}", i ? ", " : "",
                          d.Field, d.Played, d.Recorded);
          out += text;
        }
        out += "]";
        break;
      }
      default: out += ", \"reason\": " + JsonString(v.Reason, replaced); break;
    }
    if (read) out += ", \"format\": " + std::to_string(Played.Format);
    out += ", \"verifier\": " + JsonString(BuildName(), replaced);
    if (replaced) out += ", \"replaced\": \"bytes that are not UTF-8, each as U+FFFD\"";
    // The code of this file alone; the run's exit code is the worst of them all.
    out += ", \"exit\": " + std::to_string(ExitOf(v.Result)) + "}\n";
    std::fputs(out.c_str(), stdout);
  } else {
    const std::string shown = ShownInVerdict(file);
    switch (v.Result) {
      case Outcome::Verified:
      case Outcome::Left: {
        const Proven p = ProvenFigures();
        std::printf("%s: score %ld, lines %d, level %d, time %d:%02d, name %s: verified%s\n", shown.c_str(), p.Score,
                    p.Lines, p.Level, p.Minutes, p.Seconds, f.Name[0] ? ShownInVerdict(f.Name).c_str() : "(none)",
                    f.Finished ? "" : " (as far as it was played: the game was left unfinished)");
        break;
      }
      case Outcome::Differs:
        std::printf("%s: differs at %s (tick %lu): %s\n", shown.c_str(), at, (unsigned long)DiffersAt, What);
        break;
      default: std::printf("%s: %s\n", shown.c_str(), v.Reason); break;
    }
  }
  // Pushes each verdict out before the next replay is played, so a program reading through a pipe
  // gets it at once.
  std::fflush(stdout);
}

// Handed to SetWayOut by VerifyReplays, so a verification that is broken off ends with its own
// code and not with a verdict's.
void LeaveVerifying() { EndProgram(InterruptedExit); }

}  // namespace

bool PlayingReplay() { return Playing; }

long SeekReplay(long tick) {
  // A finished game's last tick comes before its curtain's pass; a game
  // left unfinished was kept to its last tick.
  const uint32_t end = Played.EndPass;
  // A tick comes at pass tick * 1000 - 1. With an end at pass 24999, an unfinished game may be
  // sought to tick 25, which is that very pass, but a finished one only to tick 24, short of its
  // curtain.
  const long last = long(Played.Footer.Finished ? end / 1000 : (end + 1) / 1000);
  return tick < 0 ? 0 : tick > last ? last : tick;
}

// The path is kept as a pointer, so its text must outlive the playback.
void SnapPlaybackAt(long tick, const char* path) {
  SnapTick = tick;
  SnapPath = path;
}

void CheckPlayedTick() {
  // Counted before anything is compared, so the first tick is 1, the same numbering ReplayTick
  // records by.
  ++Ticks;
  if (SnapPath && long(Ticks) == SnapTick) {
    char why[160];
    if (!WriteScreenPng(SnapPath, why, sizeof why))
      std::fprintf(stderr, "blockwell: cannot write %s: %s\n", SnapPath, why);
  }
  // Every checkpoint but a finished game's last, which is its curtain's; a
  // game left is held to its last too.
  const uint32_t periodic =
      Played.CheckpointCount - (Played.Footer.Finished || !LastCheckpointComparable(Played) ? 1 : 0);
  // With no checkpoints the subtraction above can wrap to a huge number, hence the separate test
  // of the count. Checkpoints whose tick has already gone by are stepped over uncompared, so one
  // of them cannot hold up the rest, and two of the same tick are both compared.
  while (Played.CheckpointCount > 0 && NextCheckpoint < periodic && Recorded[NextCheckpoint].Tick <= Ticks) {
    if (Recorded[NextCheckpoint].Tick == Ticks) Compare(Recorded[NextCheckpoint]);
    ++NextCheckpoint;
  }
}

void CheckPlayedCurtain() {
  if (CurtainCame) return;
  CurtainCame = true;
  CurtainPass = GamePasses();
  // An unfinished recording has no end to compare here; that the curtain came at all is judged in
  // Play.
  if (!Played.Footer.Finished || Played.CheckpointCount == 0) return;
  const ReplayCheckpoint& last = Recorded[Played.CheckpointCount - 1];
  // Figures taken at different ticks would differ for that reason alone, so the tick itself is
  // reported and the comparison left out.
  if (last.Tick != Ticks) {
    char what[96];
    std::snprintf(what, sizeof what, "the game ended at tick %lu, recorded %lu", (unsigned long)Ticks,
                  (unsigned long)last.Tick);
    NoteDifference(what);
    return;
  }
  Compare(last);
  // The footer is held to the game separately, since its figures could disagree with the file's
  // own last checkpoint. If that checkpoint already differed, NoteDifference drops this message.
  const ReplayFooter& f = Played.Footer;
  char what[96] = "";
  if (Score != f.Score)
    std::snprintf(what, sizeof what, "final score %ld, recorded %ld", long(Score), long(f.Score));
  else if (LinesCleared != f.Lines || Level != f.Level || PlayTime.Minutes != f.Minutes ||
           PlayTime.Seconds != f.Seconds)
    std::snprintf(what, sizeof what, "final figures other than the footer's");
  if (what[0]) NoteDifference(what);
}

// A file that fails Load or Judged is reported and passed over. Leaving one replay ends the whole
// run, with no verdict on that replay and the worst code of those before it.
int WatchReplays(const char* const* files, int count, long pauseAtTick, long atTick) {
  Watching = true;
  PauseAtTick = pauseAtTick;
  AtTick = atTick;
  StartMusic();
  EnterGraphicsMode();
  int worst = VerifiedExit;
  for (int i = 0; i < count; ++i) {
    Verdict v{};
    PlayedName = files[i];
    Told = false;
    if (!Load(files[i], v) || !Judged(v)) {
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

// Clears the watcher's settings that would make Play seek or print as it goes. Where Load or
// Judged fails, Play is skipped and the reason they left in the verdict is what gets reported.
int VerifyReplays(const char* const* files, int count, bool json) {
  Watching = false;
  AtTick = -1;
  SetWayOut(LeaveVerifying);
  PlayWithoutPicture();
  EnterGraphicsMode();
  int worst = VerifiedExit;
  for (int i = 0; i < count; ++i) {
    Verdict v{};
    PlayedName = files[i];
    if (Load(files[i], v) && Judged(v)) v.Result = Play();
    Report(files[i], v, json);
    if (ExitOf(v.Result) > worst) worst = ExitOf(v.Result);
  }
  return worst;
}
