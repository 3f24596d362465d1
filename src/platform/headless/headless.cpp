#include "platform/headless/headless.h"

#include "platform/folders.h"
#include "platform/game_inputs.h"
#include "platform/inactive_time.h"
#include "platform/machine.h"
#include "platform/pacing.h"
#include "platform/picture_file.h"
#include "platform/replay_keeping.h"
#include "platform/screen_words.h"
#include "platform/sound.h"
#include "platform/system.h"
#include "platform/text_entry.h"
#include "platform/timer.h"
#include "platform/vga.h"
#include "platform/video.h"
#include "platform/whole_file.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>

namespace {

enum class EventKind { Key, Snap, Close, Probe };

struct Event {
  int64_t At;
  EventKind Kind;
  uint8_t Ascii;
  uint8_t Scan;
  std::string Path;
  std::function<void()> Probe;
};

bool CloseRequested = false;
bool TextEntryOn = false;
bool ReplaysKept = false;
std::function<void()> ReseedHook;
int64_t ClockSlowedBy = 1;
bool ReplaysAsTheyGo = false;
// A seek is under way (MachineSeeking).
bool SeekTakesNoTime = false;

int64_t Now = 0;
int64_t LimitMicros = -1;
int StartSeconds = 12 * 3600;
uint32_t ScriptSeed = 1;
uint8_t VideoMode = TextMode;
std::vector<Event> Events;
size_t NextEvent = 0;
int64_t NextEventAt = INT64_MAX;
std::vector<std::string> TextLines;
bool HasAnswer = false;
std::string Answer;
bool AnswerTaken = false;
AudioFill OpenFill = nullptr;
std::vector<std::string> MoreAnswers;  // the lines after Answer
size_t NextMoreAnswer = 0;
int OpenRate = 0;
int OpenChannels = 0;
bool AudioAvailable = true;
bool SoundOff = false;
std::vector<HeadlessMessage> ErrorMessages;

// The window's inactive spans: their starts and ends in time order. Spans
// that overlap make one span (InactiveDepth counts the open ones).
struct InactiveMark {
  int64_t At;
  bool Begins;
};
std::vector<InactiveMark> InactiveMarks;
size_t NextMark = 0;
int64_t NextMarkAt = INT64_MAX;
int InactiveDepth = 0;
InactiveTime Inactive;

void FireDueMarks() {
  while (NextMark < InactiveMarks.size() && InactiveMarks[NextMark].At <= Now) {
    const InactiveMark& m = InactiveMarks[NextMark++];
    if (m.Begins) {
      if (InactiveDepth++ == 0) InactiveBegin(Inactive, m.At);
    } else if (--InactiveDepth == 0) {
      const int64_t before = Inactive.TakenOut;
      InactiveEnd(Inactive, m.At);
      LogHeld(Inactive.TakenOut - before);
    }
  }
  NextMarkAt = NextMark < InactiveMarks.size() ? InactiveMarks[NextMark].At : INT64_MAX;
}

void QueueMark(int64_t at, bool begins) {
  InactiveMark m{at, begins};
  InactiveMarks.insert(std::upper_bound(InactiveMarks.begin() + long(NextMark), InactiveMarks.end(), m,
                                        [](const InactiveMark& a, const InactiveMark& b) { return a.At < b.At; }),
                       m);
  NextMarkAt = InactiveMarks[NextMark].At;
}

void UpdateNextEventAt() { NextEventAt = NextEvent < Events.size() ? Events[NextEvent].At : INT64_MAX; }

void FireDueEvents() {
  while (NextEvent < Events.size() && Events[NextEvent].At <= Now) {
    const Event& e = Events[NextEvent++];
    if (e.Kind == EventKind::Key) {
      PushBiosKey(e.Ascii, e.Scan);
    } else if (e.Kind == EventKind::Close) {
      CloseRequested = true;
    } else if (e.Kind == EventKind::Probe) {
      // A copy: a probe that queues events of its own may move the list.
      const std::function<void()> probe = e.Probe;
      probe();
    } else {
      char why[160];
      if (!WriteScreenPng(e.Path.c_str(), why, sizeof why))
        std::fprintf(stderr, "blockwell-script: cannot write %s: %s\n", e.Path.c_str(), why);
    }
  }
  UpdateNextEventAt();
}

// A closed window is noticed where the real platform notices it.
void TakeCloseRequest() {
  if (!CloseRequested) return;
  CloseRequested = false;
  TakeWayOut();
}

void CheckLimit() {
  if (LimitMicros >= 0 && Now > LimitMicros) throw ScriptEnded{"time limit reached"};
}

void AdvanceTo(int64_t t) {
  if (t > Now) Now = t;
  if (Now >= NextMarkAt) FireDueMarks();
  if (Now >= NextEventAt) FireDueEvents();
  TakeCloseRequest();
  CheckLimit();
}

// The game's time moves on by micros, as in a wait or a pass. Real time
// runs on through any inactive span met on the way, which the game does not
// see: the platform holds it until the window is back.
void AdvanceGameTime(int64_t micros) {
  const int64_t deadline = GameTimeAt(Inactive, Now) + micros;
  for (;;) {
    const int64_t left = RealTimeLeft(Inactive, Now, deadline);
    if (left == 0) return;
    const int64_t until = left == INT64_MAX ? INT64_MAX : Now + left;
    if (until < NextMarkAt) {
      AdvanceTo(until);
      return;
    }
    if (NextMarkAt == INT64_MAX) throw ScriptEnded{"the window stays inactive"};
    AdvanceTo(NextMarkAt);
  }
}

int64_t GameNow() { return GameTimeAt(Inactive, Now); }

}  // namespace

void HeadlessReset() {
  Now = 0;
  SeekTakesNoTime = false;
  ReseedHook = nullptr;
  ClockSlowedBy = 1;
  LimitMicros = -1;
  StartSeconds = 12 * 3600;
  ScriptSeed = 1;
  VideoMode = TextMode;
  Events.clear();
  NextEvent = 0;
  NextEventAt = INT64_MAX;
  TextLines.clear();
  HasAnswer = false;
  Answer.clear();
  AnswerTaken = false;
  OpenFill = nullptr;
  MoreAnswers.clear();
  NextMoreAnswer = 0;
  OpenRate = 0;
  OpenChannels = 0;
  AudioAvailable = true;
  SoundOff = false;
  ErrorMessages.clear();
  HeadlessSetStateFile("");
  CloseRequested = false;
  TextEntryOn = false;
  ReplaysKept = false;
  ReplaysAsTheyGo = false;
  InactiveMarks.clear();
  NextMark = 0;
  NextMarkAt = INT64_MAX;
  InactiveDepth = 0;
  Inactive = InactiveTime{};
  ResetWayOut();
  ResetGameInputs();
  ClearBiosKeys();
  std::memset(Framebuffer, 0, sizeof Framebuffer);
  LoadDefaultPalette();
  SetRandomSeed(ScriptSeed);
}

void HeadlessSetStartTime(int hours, int minutes, int seconds) { StartSeconds = hours * 3600 + minutes * 60 + seconds; }
void HeadlessSetSeed(uint32_t seed) {
  ScriptSeed = seed;
  SetRandomSeed(seed);
}
void HeadlessSetLimit(int64_t ms) { LimitMicros = ms < 0 ? -1 : ms * 1000; }
void HeadlessSetTextAnswer(const std::string& answer) {
  HasAnswer = true;
  Answer = answer;
  AnswerTaken = false;
  MoreAnswers.clear();
  NextMoreAnswer = 0;
}
void HeadlessSetTextAnswers(const std::vector<std::string>& answers) {
  HeadlessSetTextAnswer(answers.empty() ? std::string() : answers[0]);
  if (answers.empty()) AnswerTaken = true;
  if (answers.size() > 1) MoreAnswers.assign(answers.begin() + 1, answers.end());
}

namespace {

// Into the schedule after the events of the same time, so they keep the
// order they were queued in. An event already due fires at once.
void QueueEvent(Event e, bool fireDue) {
  Events.insert(std::upper_bound(Events.begin() + long(NextEvent), Events.end(), e,
                                 [](const Event& a, const Event& b) { return a.At < b.At; }),
                std::move(e));
  UpdateNextEventAt();
  if (fireDue && Now >= NextEventAt) FireDueEvents();
}

}  // namespace

void HeadlessQueueKey(int64_t atMicros, uint8_t ascii, uint8_t scan) {
  QueueEvent(Event{atMicros, EventKind::Key, ascii, scan, {}, {}}, true);
}

void HeadlessQueueSnap(int64_t atMicros, const std::string& path) {
  QueueEvent(Event{atMicros, EventKind::Snap, 0, 0, path, {}}, true);
}

void HeadlessQueueProbe(int64_t atMicros, std::function<void()> probe) {
  QueueEvent(Event{atMicros, EventKind::Probe, 0, 0, {}, std::move(probe)}, true);
}

// A close is taken where the program next looks, not inside this call.
void HeadlessQueueClose(int64_t atMicros) { QueueEvent(Event{atMicros, EventKind::Close, 0, 0, {}, {}}, false); }

void HeadlessQueueInactive(int64_t fromMicros, int64_t toMicros) {
  if (toMicros <= fromMicros) return;
  QueueMark(fromMicros, true);
  QueueMark(toMicros, false);
  if (Now >= NextMarkAt) FireDueMarks();
}

bool HeadlessIsInactive() { return IsInactive(Inactive); }
bool HeadlessTextEntryOn() { return TextEntryOn; }
void HeadlessSetKeepReplays(bool keep) { ReplaysKept = keep; }
void HeadlessSetReplaysAsTheyGo(bool on) { ReplaysAsTheyGo = on; }

int64_t HeadlessNow() { return Now; }
void HeadlessAdvance(int64_t micros) { AdvanceTo(Now + micros); }
const std::vector<std::string>& HeadlessTextLines() { return TextLines; }
int HeadlessVideoMode() { return VideoMode; }
bool HeadlessAudioIsOpen() { return OpenFill != nullptr; }
int HeadlessAudioRate() { return OpenRate; }
int HeadlessAudioChannels() { return OpenChannels; }
void HeadlessSetAudioAvailable(bool available) { AudioAvailable = available; }
void HeadlessSetSoundOff(bool off) { SoundOff = off; }
bool SoundSwitchedOff() { return SoundOff; }
void HeadlessPullAudio(int16_t* frames, int count) {
  if (OpenFill) OpenFill(frames, count);
}

const std::vector<HeadlessMessage>& HeadlessErrorMessages() { return ErrorMessages; }

bool HeadlessKeyByName(const std::string& name, uint8_t& ascii, uint8_t& scan) {
  struct Named {
    const char* Name;
    uint8_t Ascii, Scan;
  };
  // clang-format off
  static const Named Keys[] = {
      {"Enter", 13, 28}, {"Esc", 27, 1},    {"Space", 32, 57}, {"Backspace", 8, 14}, {"Tab", 9, 15},
      {"Up", 0, 72},     {"Down", 0, 80},   {"Left", 0, 75},   {"Right", 0, 77},     {"Home", 0, 71},
      {"End", 0, 79},    {"PgUp", 0, 73},   {"PgDn", 0, 81},   {"Ins", 0, 82},       {"Del", 0, 83},
      {"F1", 0, 59},     {"F2", 0, 60},     {"F3", 0, 61},     {"F4", 0, 62},        {"F5", 0, 63},
      {"F6", 0, 64},     {"F7", 0, 65},     {"F8", 0, 66},     {"F9", 0, 67},        {"F10", 0, 68},
  };
  // clang-format on
  for (const Named& k : Keys) {
    if (name == k.Name) {
      ascii = k.Ascii;
      scan = k.Scan;
      return true;
    }
  }
  if (name.size() == 1 && uint8_t(name[0]) > 32 && uint8_t(name[0]) < 127) {
    ascii = uint8_t(name[0]);
    scan = 0;
    return true;
  }
  return false;
}

// ---- platform.h ----------------------------------------------------------------

uint8_t GetVideoMode() { return VideoMode; }

void SetVideoMode(uint8_t mode) {
  VideoMode = mode;
  if (mode == GraphicsMode) {
    std::memset(Framebuffer, 0, sizeof Framebuffer);
    LoadDefaultPalette();
  }
}

bool MachineKeyWaiting() {
  if (Now >= NextEventAt) FireDueEvents();
  TakeCloseRequest();
  return BiosKeyWaiting();
}

uint8_t MachineGetKey() {
  while (!BiosKeyWaiting()) {
    // Nothing typed yet: jump to the next thing the script does.
    if (NextEvent >= Events.size()) throw ScriptEnded{"no key left to read"};
    AdvanceTo(Events[NextEvent].At);
  }
  return TakeBiosKey();
}

void StartTextEntry() { TextEntryOn = true; }
void EndTextEntry() { TextEntryOn = false; }
void SayScreen(const char*) {}

void WaitMilliseconds(int ms) {
  if (ms > 0 && !SeekTakesNoTime) AdvanceGameTime(int64_t(ms) * 1000);
}

ClockReading MachineReadClock() {
  int64_t hundredths = int64_t(StartSeconds) * 100 + GameNow() / 10000 / ClockSlowedBy;
  int64_t seconds = (hundredths / 100) % 86400;
  return ClockReading{uint8_t(seconds / 3600), uint8_t(seconds / 60 % 60), uint8_t(seconds % 60),
                      uint8_t(hundredths % 100)};
}

void MachinePaceGamePass() {
  if (NextMarkAt != INT64_MAX || IsInactive(Inactive)) {
    AdvanceGameTime(GamePassMicroseconds);
    return;
  }
  Now += GamePassMicroseconds;
  if (Now >= NextEventAt) FireDueEvents();
  TakeCloseRequest();
  if (LimitMicros >= 0 && Now > LimitMicros) throw ScriptEnded{"time limit reached"};
}

// One pass at a time: the scripts' keys and pictures come at the very
// passes they always did.
int MachinePaceIdlePasses(int most) { return IdlePassesOneByOne(most); }

void MachineSeedRandomFromClock() {
  // The script's seed and the virtual time of day together, so a run is
  // exactly repeatable and every game still gets its own sequence.
  uint32_t clock = uint32_t(int64_t(StartSeconds) * 100 + GameNow() / 10000);
  SetRandomSeed(ScriptSeed * 2654435761u ^ clock);
  if (ReseedHook) ReseedHook();
}

void HeadlessSetReseedHook(std::function<void()> hook) { ReseedHook = std::move(hook); }
void HeadlessSlowClock(int by) { ClockSlowedBy = by < 1 ? 1 : by; }

// A date of its own, so that a run is repeatable: the day the script starts
// on is always the same one.
DateTime LocalDateTime() {
  const int64_t seconds = (int64_t(StartSeconds) + GameNow() / 1000000) % 86400;
  return DateTime{2000, 1, 1, int(seconds / 3600), int(seconds / 60 % 60), int(seconds % 60)};
}

bool KeepReplays() { return ReplaysKept; }

// As the page keeps them, for the tests: the game so far in
// unfinished.bwreplay, gone once the game's replay is written.
bool ReplaysKeptAsTheyGo() { return ReplaysAsTheyGo; }

void KeepUnfinishedReplay(const uint8_t* bytes, size_t size) {
  constexpr const char* path = "unfinished.bwreplay";
  if (!bytes) {
    RemoveFile(path);
    return;
  }
  std::string why;
  WriteWholeFile(path, bytes, size, true, why);
}

void ReplaysChanged() {}

const char* BuildName() { return "blockwell-script (headless)"; }

// Virtual time takes no time at any pace, and there is never a window.
void MachineSetTimeScale(double) {}
void MachineWithoutPicture() {}
// A seek's game takes no virtual time: the script's keys and snaps come
// after it, at the moment it was asked for.
void MachineSeeking(bool on) { SeekTakesNoTime = on; }
void MachinePlaybackShown(long, long, bool) {}

bool AudioOpen(int rate, int channels, AudioFill fill) {
  if (!AudioAvailable) return false;
  OpenFill = fill;  // a silent sink: nothing is played
  OpenRate = rate;
  OpenChannels = channels;
  return true;
}
const char* AudioFailure() { return AudioAvailable ? "" : "no sound output on this machine"; }

void AudioClose() { OpenFill = nullptr; }

void WriteTextLine(const char* line) {
  TextLines.emplace_back(line);
  std::printf("%s\n", line);
  std::fflush(stdout);
}

bool ReadTextLine(char* line, size_t size) {
  if (!HasAnswer || size == 0) return false;
  if (AnswerTaken) {
    if (NextMoreAnswer >= MoreAnswers.size()) return false;
    std::snprintf(line, size, "%s", MoreAnswers[NextMoreAnswer++].c_str());
    return true;
  }
  AnswerTaken = true;
  std::snprintf(line, size, "%s", Answer.c_str());
  return true;
}

bool TextInputIsTerminal() { return HasAnswer; }

// Kept for the tests; nothing is shown.
void ShowErrorMessage(const char* title, const char* text) { ErrorMessages.push_back({title, text, false}); }
void ShowWarningMessage(const char* title, const char* text) { ErrorMessages.push_back({title, text, true}); }

void EndProgram(int code) { throw ProgramEnded{code}; }
