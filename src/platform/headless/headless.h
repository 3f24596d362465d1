// The headless platform: virtual time, scripted keys, seeded random numbers.
// Tests and the script runner drive the whole program through it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// EndProgram unwinds with this instead of ending the process.
struct ProgramEnded {
  int Code;
};

// The script ran out: a blocking key read with no key left, or the time limit.
struct ScriptEnded {
  const char* Reason;
};

// Back to the state of a fresh process: clock 0 at 12:00:00, text mode,
// default palette, black screen, no keys, seed 1, no limit, no device answer.
void HeadlessReset();

void HeadlessSetStartTime(int hours, int minutes, int seconds);
void HeadlessSetSeed(uint32_t seed);
// Virtual milliseconds after which the run ends with ScriptEnded; < 0 none.
void HeadlessSetLimit(int64_t ms);
// The line typed at the text screen's prompt; without one, standard input
// counts as not a terminal.
void HeadlessSetTextAnswer(const std::string& answer);
// Several lines typed one after the other; end of input after the last.
void HeadlessSetTextAnswers(const std::vector<std::string>& answers);

// Scheduled events, at virtual microseconds. Events at the same time keep
// the order in which they were queued.
void HeadlessQueueKey(int64_t atMicros, uint8_t ascii, uint8_t scan);
void HeadlessQueueSnap(int64_t atMicros, const std::string& path);
// A look at the machine at that moment, for tests: the probe sees the
// picture and the game's state as a snap taken then would.
void HeadlessQueueProbe(int64_t atMicros, std::function<void()> probe);
// The player closes the window: the program takes the orderly way out at its
// next wait, key read or game pass, as the real platform does.
void HeadlessQueueClose(int64_t atMicros);
// The window is inactive (minimised, or without the focus) from one virtual
// microsecond to the other. The game's time stands still meanwhile: waits
// and game passes reaching into the span end that much later, and the time
// of day read leaves the span out.
void HeadlessQueueInactive(int64_t fromMicros, int64_t toMicros);
bool HeadlessIsInactive();
// The name entry is on (StartTextEntry to EndTextEntry).
bool HeadlessTextEntryOn();
// Games are kept as replays in replays/ (off after HeadlessReset: a test's
// games leave no files unless it asks).
void HeadlessSetKeepReplays(bool keep);
// The game so far kept at every checkpoint, as the page keeps it.
void HeadlessSetReplaysAsTheyGo(bool on);

// Tests that play a forger: a call right after every reseed of the random
// generator (the game's start is taken next, so what it changes is the
// start a replay records), and a time of day that runs `by` times slower
// than the passes. Both off after HeadlessReset.
void HeadlessSetReseedHook(std::function<void()> hook);
void HeadlessSlowClock(int by);

int64_t HeadlessNow();  // virtual microseconds since the start, inactive spans too
void HeadlessAdvance(int64_t micros);

// What was written on the text screen, line by line.
const std::vector<std::string>& HeadlessTextLines();
int HeadlessVideoMode();
// The audio output of the last AudioOpen, so tests can pull samples.
bool HeadlessAudioIsOpen();
int HeadlessAudioRate();  // as passed to the last AudioOpen
int HeadlessAudioChannels();
// false makes AudioOpen fail, as on a machine without a sound output.
void HeadlessSetAudioAvailable(bool available);
// true: the player has switched the sound off (SoundSwitchedOff).
void HeadlessSetSoundOff(bool off);
void HeadlessPullAudio(int16_t* frames, int count);

// What ShowErrorMessage and ShowWarningMessage were given, in order, as a
// desktop player would see it.
struct HeadlessMessage {
  std::string Title;
  std::string Text;
  bool Warning = false;
};
const std::vector<HeadlessMessage>& HeadlessErrorMessages();

// The state file the menu's choices are recalled from and kept in, as the
// desktop keeps them ("" for none, as after HeadlessReset).
void HeadlessSetStateFile(const std::string& path);

// Key names of the script language: Enter Esc Space Backspace Tab Up Down
// Left Right Home End PgUp PgDn Ins Del F1..F10, or a single character.
// Returns false for a name it does not know.
bool HeadlessKeyByName(const std::string& name, uint8_t& ascii, uint8_t& scan);
