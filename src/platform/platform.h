// Everything the game asks of the machine. Three platforms stand behind it:
// platform/sdl (a real window, keyboard, clock and sound on every desktop),
// platform/web (a browser tab) and platform/headless (virtual time and
// scripted keys, for tests and pictures). The first two share their waits
// and presents (wait_loop.h, presents.h over backend.h). Nothing above this
// folder knows a machine's interfaces; docs/porting.md tells how to add one.
#pragma once

#include <cstddef>
#include <cstdint>

// ---- Screen -----------------------------------------------------------------

// The visible 320 x 200 screen, one palette index a byte. The game reads it
// back (the sideways test), so a pixel always reads what was last written.
constexpr int ScreenWidth = 320;
constexpr int ScreenHeight = 200;
constexpr int ScreenBytes = ScreenWidth * ScreenHeight;
extern uint8_t Framebuffer[ScreenBytes];

constexpr uint8_t GraphicsMode = 0x13;  // 320 x 200, 256 colours
constexpr uint8_t TextMode = 0x03;      // 80 x 25 colour text

// Video BIOS services 0Fh and 00h. Setting the graphics mode opens the
// picture, clears the Framebuffer and loads the default VGA palette; setting
// a text mode closes the picture again.
uint8_t GetVideoMode();
void SetVideoMode(uint8_t mode);

// The DAC: 256 entries of 6-bit red, green and blue.
void SetPaletteColor(uint8_t index, uint8_t r, uint8_t g, uint8_t b);
void GetPaletteColor(uint8_t index, uint8_t& r, uint8_t& g, uint8_t& b);

// ---- Keyboard -----------------------------------------------------------------

// The BIOS key stream: a plain key gives its character code, an extended key
// gives 0 and then, at the next read, its scan code.
bool KeyWaiting();
uint8_t GetKey();

// The name entry begins and ends. Meanwhile the keys are the letters as
// typed: a machine with an on-screen keyboard brings it up (a phone's
// needs a tap of the player's, which the platform offers), and a game
// controller gives only Enter.
void StartTextEntry();
void EndTextEntry();

// The screen in words, for a screen reader (a page's live region): its
// name and what is chosen or counted on it. A port with no screen reader
// of its own says nothing.
void SayScreen(const char* words);

// The codes the game looks at: characters of plain keys...
constexpr uint8_t KeyBackspace = 8;
constexpr uint8_t KeyTab = 9;
constexpr uint8_t KeyEnter = 13;
constexpr uint8_t KeyEsc = 27;
constexpr uint8_t KeySpace = 32;
// ...and the scan codes that follow the 0 of an extended key. They are the
// codes of the capitals H, K, M and P, which is why those letters steer too.
constexpr uint8_t ScanF1 = 59;
constexpr uint8_t ScanHome = 71;
constexpr uint8_t ScanUp = 72;
constexpr uint8_t ScanPageUp = 73;
constexpr uint8_t ScanLeft = 75;
constexpr uint8_t ScanRight = 77;
constexpr uint8_t ScanEnd = 79;
constexpr uint8_t ScanDown = 80;
constexpr uint8_t ScanPageDown = 81;
constexpr uint8_t ScanInsert = 82;
constexpr uint8_t ScanDelete = 83;

// ---- Time -----------------------------------------------------------------------

struct ClockReading {
  uint8_t Hours;
  uint8_t Minutes;
  uint8_t Seconds;
  uint8_t Hundredths;
  bool operator==(const ClockReading&) const = default;
};

void WaitMilliseconds(int ms);
ClockReading ReadClock();

// One pass of the game loop: gives each pass an average length of 55 us, so
// that 1000 passes last one PC timer tick on any machine.
constexpr int GamePassMicroseconds = 55;
void PaceGamePass();
// Up to most passes of the game loop that do nothing but find no key
// waiting, as most rounds of KeyWaiting() and PaceGamePass() would be, in
// one wait: a key ends it at the pass it comes in, and the picture is shown
// meanwhile as those passes would show it. Returns how many passes went by
// (0..most); the pass after them looks at the keys itself.
int PaceIdlePasses(int most);

// ---- Random numbers -----------------------------------------------------------------

// A uniform integer 0..n - 1 (0 when n < 1).
int RandomBelow(int n);
void SeedRandomFromClock();
// The generator's state: a replay starts from the one the game's reseed left.
uint32_t RandomState();

// ---- Replays ------------------------------------------------------------------------

// What came into one game from outside, as the game took it: its keys after
// the key buffer (so the typematic and a full buffer are in them already),
// its clock readings, and the spans it was held (its window put away), each
// at the pass of the game loop it came in. Passes count from the game's
// start (StartInputLog): one for each PaceGamePass, and each idle pass that
// PaceIdlePasses let go by.
enum InputKind : uint8_t { InputKey = 1, InputClock = 2, InputHeld = 3 };
struct InputEvent {
  uint32_t Pass = 0;
  uint8_t Kind = 0;
  uint8_t Code = 0;       // InputKey: the code GetKey gave
  ClockReading Clock{};   // InputClock: what ReadClock gave, logged when it changed
  uint32_t HeldMs = 0;    // InputHeld: how long the game was held, to this pass
  bool operator==(const InputEvent&) const = default;
};

// From now on every answer the game is given is logged, and the passes are
// counted from 0. The log holds as many events as the largest replay file;
// past that it stops, and InputLogFull says so.
void StartInputLog();
void StopInputLog();
const InputEvent* InputLogEvents(size_t& count);
bool InputLogFull();
// The passes since the game's start, recorded or played back.
uint32_t GamePasses();

// Playback: the game's keys and clock come from the events instead of the
// machine, the game's reseed gives seed, and at endPass the recording ends.
// Meanwhile the machine's own keys steer the playback: Right faster (2, 4,
// 8 times, as fast as it goes), Left slower, Space pause and go on, "." one
// tick on while paused, Esc leave; and they seek (PlaybackEnd::Seek): ","
// one tick back while paused, PgUp and PgDn ten seconds back and on, Home
// the start, End the last tick. When the recording ends before the game
// does (it was left unfinished, or the game went another way), or the
// player leaves, the platform stops the game where it stands (PlaybackStop).
void StartPlayback(const InputEvent* events, size_t count, uint32_t seed, uint32_t endPass);
// The playback pauses once the game has run that many passes, as if the
// watcher had pressed Space there.
void PausePlaybackAt(uint32_t pass);
// Right after StartPlayback: the game is played as fast as it goes, with
// nothing shown and no waits, up to that pass, and paused there; the
// whole picture and palette are shown anew, the keys pressed meanwhile
// dropped, and the speed the watcher chose goes on. The music is left as
// it plays.
void SeekPlaybackTo(uint32_t pass);
// The timer tick the watcher's last seek asked for, unclamped: a playback
// stopped with PlaybackEnd::Seek is to be played again to it.
long PlaybackSeekTick();
// A seek asked for outside the keys (a page's timeline): the playback stops
// for it at its next look at the watcher's keys. Nothing while none plays.
void AskPlaybackSeek(long tick);
void StopPlayback();
bool PlaybackOn();
// The playback is for a verdict, not for a player: the graphics mode opens
// no picture, nothing is heard, and the game's waits take no time.
void PlayWithoutPicture();

enum class PlaybackEnd : uint8_t { RanOut, Left, Seek };
// What stops a playback: thrown through the game to the replay's player,
// where the machine can unwind (a platform that cannot ends the program with
// code 0 instead).
struct PlaybackStop {
  PlaybackEnd Why;
};

// ---- Record files ---------------------------------------------------------------------

// Results are the run-time error numbers of the report: 0 success, 2 file
// not found, 3 path not found, 4 too many open files, 5 access denied,
// 100 read error, 101 write error, 103 file not open.
enum IoError : int {
  IoOk = 0,
  IoFileNotFound = 2,
  IoPathNotFound = 3,
  IoTooManyFiles = 4,
  IoAccessDenied = 5,
  IoReadError = 100,
  IoWriteError = 101,
  IoFileNotOpen = 103,
};

struct RecordFile {
  // The system's handles (file descriptors on POSIX systems); -1 when closed.
  intptr_t Handle = -1;
  intptr_t LockHandle = -1;  // held from RecordFileLock to the end of the save
  bool Created = false;      // a new table is being written (RecordFileCreate)
  bool InPlace = false;      // saves rewrite the file itself (decided by RecordFileOpen)
  char Name[1024] = {};      // the file's full name, a link resolved (also when opening failed)
  // More of why opening failed, for its report, where the system tells it:
  bool ReadOnlyFilesystem = false;  // the file is on one (IoAccessDenied)
  char MissingTarget[1024] = {};    // the final target of a link that leads nowhere (IoFileNotFound)
  char LinkLoop[2048] = {};         // links that lead round to themselves, "a -> b -> a" (IoPathNotFound)
  char TempName[1056] = {};         // where a new table is written before it replaces Name
  // In place, the new contents are gathered here and written in one go.
  uint8_t Pending[512] = {};
  size_t PendingSize = 0;
};

bool RecordFileIsOpen(const RecordFile& file);

// Opens an existing file for reading, and decides how a save will go: by
// a new file renamed over it, or, where that would lose something (the
// folder takes no new file, the file has other hard links), by rewriting
// it in place. A file that can be neither is refused with IoAccessDenied
// now, not after a whole game. A link is followed: the saves go to its
// final target and the link stays. New files a killed save left beside it
// are removed.
int RecordFileOpen(RecordFile& file, const char* name);
// Starts a save: waits for any other program's save of the same file to
// end and holds it off until this one ends, then reads the file from its
// start again (RecordFileRead), as it is on the disk now. A file gone from
// its name since it was opened, or a file never opened, is no failure (the
// reads may fail): the save writes it anew.
int RecordFileLock(RecordFile& file);
// Starts the new contents of the file opened (of `name` when none was).
// They replace the old ones only when RecordFileFlush has written them
// whole, so a failed or interrupted save never destroys the old file.
int RecordFileCreate(RecordFile& file, const char* name);
int RecordFileRead(RecordFile& file, void* record, size_t size);
int RecordFileWrite(RecordFile& file, const void* record, size_t size);
// Makes what was written permanent (flushed to the disk, put in place of
// the old contents) and ends the save that RecordFileLock began.
int RecordFileFlush(RecordFile& file);
// Closes the file. New contents that were never flushed are discarded, and
// the old ones stay as they were; a save still under way ends.
int RecordFileClose(RecordFile& file);

// ---- Other files (replays) ------------------------------------------------------------

// Makes the folder when it is not there; false when it cannot be had.
bool MakeFolder(const char* path);
// The names of the plain files in folder that end in suffix, in the order
// of their names, at most `most` of them; returns how many there are in all.
constexpr int FileNameRoom = 96;
int ListFolder(const char* folder, const char* suffix, char (*names)[FileNameRoom], int most);
bool RemoveFile(const char* path);

// The machine's date and time of day, for the names of files.
struct DateTime {
  int Year, Month, Day, Hours, Minutes, Seconds;
};
DateTime LocalDateTime();
// Whether this machine keeps replays of the games played (--no-replays,
// and the tests' headless machine, do not).
bool KeepReplays();
// The program and the machine it was built for, as a replay names them.
const char* BuildName();
// Where the program's end cannot be relied on to finish a write (the page:
// a tab being closed), the game so far is handed over at every checkpoint,
// marked unfinished, for the machine to keep as it goes; then null, once
// the game's replay is written whole. Elsewhere a replay is written when
// its game ends or is left, and these do nothing.
bool ReplaysKeptAsTheyGo();
void KeepUnfinishedReplay(const uint8_t* bytes, size_t size);
// The replays/ folder changed (a replay written, old ones pruned), for a
// machine that keeps it somewhere of its own as well.
void ReplaysChanged();

// The run-time error report of a failed file operation, on standard error:
// the error number and where it came, then `advice` (the file's full name
// and what to do) on a line of its own. It is also given to
// ShowErrorMessage, for a player who started the game from a desktop.
void WriteRunTimeError(int code, const char* where, const char* advice);
// How a player of this build gets a blank table, a sentence for that advice.
const char* BlankTableHint();

// ---- Sound ---------------------------------------------------------------------------

// The platform's audio output. The fill procedure runs on the audio thread
// and is handed interleaved signed 16-bit frames to fill.
using AudioFill = void (*)(int16_t* frames, int count);
// Returns false when no output could be opened; the caller then stays silent.
bool AudioOpen(int rate, int channels, AudioFill fill);
void AudioClose();
// Why the last AudioOpen failed, in a few words ("" when it did not).
const char* AudioFailure();
// The player has switched the sound off (sound = off, --no-sound): no
// question, no sound output.
bool SoundSwitchedOff();

// ---- What the next run remembers -------------------------------------------------------

// The options menu's choices as the player last left it. The platform keeps
// them from one run to the next where it keeps anything (on the desktop, a
// small file beside the player's settings); what they mean is the game's.
struct MenuChoices {
  int16_t BlockStyle;
  int16_t BackgroundStyle;
  int16_t StartLevel;
};
// False when nothing is kept: a first run, a start asked to be fresh, a
// platform that keeps nothing (the headless one, unless its script says).
bool RecallMenuChoices(MenuChoices& choices);
void RememberMenuChoices(const MenuChoices& choices);

// ---- Text screen and process ----------------------------------------------------------

// The text screen before the picture opens (the terminal).
void WriteTextLine(const char* line);
// Reads one line typed on the text screen, without its line end. Returns
// false at the end of input.
bool ReadTextLine(char* line, size_t size);
bool TextInputIsTerminal();

// The program's orderly way out: it closes the picture, stops the music and
// ends with code 1. The program hands it over once at start; the platform
// takes it when the window is closed or an interrupt comes, and calls
// nothing else of the game.
using WayOut = void (*)();
void SetWayOut(WayOut leave);

// An error that ends the program, shown where a player sees it who started
// the game from a desktop entry: a message box, when standard error is no
// terminal (there it is printed as well). Waits until it is acknowledged or
// an interrupt comes, which closes it; the caller then ends the program as
// it would have after the box. Skipped where no box can open.
void ShowErrorMessage(const char* title, const char* text);
// The same for a warning that leaves the game running without something (the
// sound): the warning's box. After an interrupt that closed it, the game's
// next wait or poll takes the way out. A desktop shows it once: the box
// seen is remembered from one run to the next until AudioOpen succeeds.
void ShowWarningMessage(const char* title, const char* text);

// Ends the program with an exit code. The caller has stopped the music.
[[noreturn]] void EndProgram(int code);

// Writes the current picture as an 8-bit indexed PNG with the current
// palette, through a new file given the name once whole: a plain file at
// path is replaced, a folder, a FIFO or a device there is never opened nor
// removed. False when the file could not be written, the reason in why.
bool WriteScreenPng(const char* path, char* why, size_t whyRoom);
