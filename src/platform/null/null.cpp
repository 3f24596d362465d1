// The port of nothing: every function a port owes, each doing nothing. It
// is never run. It is built with the rest so that its link proves the list
// of what a port owes (docs/porting.md) is whole: a function added to a
// port's headers and not given here fails the link, and one given here that
// no header of a port declares fails the build (-Wmissing-declarations).
#include <cstdlib>

#include "platform/backend.h"
#include "platform/game_inputs.h"
#include "platform/remembered.h"
#include "platform/replay_keeping.h"
#include "platform/screen_words.h"
#include "platform/sound.h"
#include "platform/system.h"
#include "platform/text_entry.h"
#include "platform/video.h"

// ---- backend.h ----

int64_t BackendMicros() { return 0; }
bool BackendSleep(int64_t, bool) { return false; }
void BackendPump(int64_t) {}
bool PictureOpen() { return false; }
uint32_t BackendColour(uint8_t, uint8_t, uint8_t) { return 0; }
bool BackendPictureStale() { return false; }
void BackendDrawPicture(const ChangedRows&, const uint32_t*, bool) {}

// ---- game_inputs.h ----

ClockReading MachineReadClock() { return {}; }
void MachineSeedRandomFromClock() {}
void MachineWithoutPicture() {}
void MachinePlaybackShown(long, long, bool) {}

// ---- video.h ----

uint8_t GetVideoMode() { return TextMode; }
void SetVideoMode(uint8_t) {}

// ---- text_entry.h ----

void StartTextEntry() {}
void EndTextEntry() {}

// ---- screen_words.h ----

void SayScreen(const char*) {}

// ---- sound.h ----

bool AudioOpen(int, int, AudioFill) { return false; }
void AudioClose() {}
const char* AudioFailure() { return "no sound on this machine"; }
bool SoundSwitchedOff() { return true; }

// ---- remembered.h ----

bool RecallMenuChoices(MenuChoices&) { return false; }
void RememberMenuChoices(const MenuChoices&) {}

// ---- replay_keeping.h ----

DateTime LocalDateTime() { return {2000, 1, 1, 0, 0, 0}; }
bool KeepReplays() { return false; }
const char* BuildName() { return "blockwell null"; }
bool ReplaysKeptAsTheyGo() { return false; }
void KeepUnfinishedReplay(const uint8_t*, size_t) {}
void ReplaysChanged() {}

// ---- system.h ----

void WriteTextLine(const char*) {}
bool ReadTextLine(char*, size_t) { return false; }
bool TextInputIsTerminal() { return false; }
void ShowErrorMessage(const char*, const char*) {}
void ShowWarningMessage(const char*, const char*) {}
void EndProgram(int code) { std::exit(code); }
