#include "frontend/high_scores.h"

#include <cstdio>
#include <string>
#include <string_view>

#include "display/backgrounds.h"
#include "display/screen.h"
#include "display/text.h"
#include "game/counters.h"
#include "game/game_loop.h"
#include "musickit/musickit.h"
#include "replay/replay.h"

HighScoreRecord HighScoreTable[HighScoreEntries + 1];
RecordFile HighScoreFile;
uint8_t EnteredName[8];

// Field offsets of a record.
constexpr int NameAt = 1;
constexpr int NameLength = 7;
constexpr int ScoreAt = 8;
constexpr int MinutesAt = 12;
constexpr int SecondsAt = 13;
constexpr int LinesAt = 14;
constexpr int LevelAt = 16;

constexpr uint8_t BlankLetter = ']';

int32_t RecordScore(const HighScoreRecord& r) {
  const uint8_t* b = r.Bytes + ScoreAt;
  return int32_t(uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24);
}

int16_t RecordLines(const HighScoreRecord& r) {
  const uint8_t* b = r.Bytes + LinesAt;
  return int16_t(uint16_t(b[0] | b[1] << 8));
}

static void SetRecordScore(HighScoreRecord& r, int32_t score) {
  const uint32_t v = uint32_t(score);
  for (int k = 0; k < 4; ++k) r.Bytes[ScoreAt + k] = uint8_t(v >> (8 * k));
}

static void SetRecordLines(HighScoreRecord& r, int16_t lines) {
  const uint16_t v = uint16_t(lines);
  r.Bytes[LinesAt] = uint8_t(v);
  r.Bytes[LinesAt + 1] = uint8_t(v >> 8);
}

// The second line of the run-time error report: where the table is and
// what the player can do about it.
static void DescribeFailure(int result, char* text, size_t size) {
  const char* name = HighScoreFile.Name[0] ? HighScoreFile.Name : HighScoreFileName;
  // What the system told of why, where it could.
  const RecordFile& file = HighScoreFile;
  std::string why;
  if (result == IoFileNotFound && file.MissingTarget[0])
    why = std::string(name) + " is a link to " + file.MissingTarget + ", which does not exist: is its drive mounted?";
  else if (result == IoPathNotFound && file.LinkLoop[0])
    why = std::string(name) + ": its links go round in a loop (" + file.LinkLoop +
          "). Make one of them lead to the table.";
  else if (result == IoAccessDenied && file.ReadOnlyFilesystem)
    why = std::string(name) +
          ": on a read-only filesystem, where no score can be saved. Start the game where the table can be written.";
  if (!why.empty()) {
    std::snprintf(text, size, "%s", why.c_str());
    return;
  }
  switch (result) {
    case IoFileNotFound: std::snprintf(text, size, "%s: no such file. %s", name, BlankTableHint()); break;
    case IoPathNotFound: std::snprintf(text, size, "%s: a folder on its way is missing or is no folder.", name); break;
    case IoTooManyFiles:
      std::snprintf(text, size, "%s: too many files are open. Close some programs and start again.", name);
      break;
    case IoAccessDenied:
      std::snprintf(text, size, "%s: no plain file this user may write. Make it one (or move it away) and start again.",
                    name);
      break;
    case IoReadError:
      std::snprintf(text, size, "%s: shorter than the 170 bytes of a table. Move it away and start again. %s", name,
                    BlankTableHint());
      break;
    case IoWriteError:
      std::snprintf(text, size,
                    "%s: the new table could not be written whole (a full disk or a file-size limit); the old one "
                    "is kept. Make room and start again.",
                    name);
      break;
    default: std::snprintf(text, size, "%s", name); break;
  }
}

void CheckHighScoreIo(int result, const char* where) {
  if (result == IoOk) return;
  // A half-written new table is dropped; the old his.dat stays as it was.
  if (RecordFileIsOpen(HighScoreFile)) RecordFileClose(HighScoreFile);
  MusicKitStop();
  if (GetVideoMode() == GraphicsMode) RestoreVideoMode();
  char advice[sizeof HighScoreFile.Name + sizeof HighScoreFile.MissingTarget + sizeof HighScoreFile.LinkLoop];
  DescribeFailure(result, advice, sizeof advice);
  WriteRunTimeError(result, where, advice);
  EndProgram(result);
}

void LoadHighScores() {
  CheckHighScoreIo(RecordFileOpen(HighScoreFile, HighScoreFileName), "LoadHighScores");
  for (int k = 1; k <= HighScoreEntries; ++k)
    CheckHighScoreIo(RecordFileRead(HighScoreFile, HighScoreTable[k].Bytes, HighScoreRecordSize), "LoadHighScores");
  // Left open: the first save replaces it.
}

// The table as the file holds it now, read from its start once a save has
// locked it; false when the file holds no whole table.
static bool ReadTableOnDisk(HighScoreRecord (&onDisk)[HighScoreEntries + 1]) {
  bool whole = true;
  for (int k = 1; k <= HighScoreEntries && whole; ++k)
    whole = RecordFileRead(HighScoreFile, onDisk[k].Bytes, HighScoreRecordSize) == IoOk;
  return whole;
}

bool UseTableOnDisk(void (*use)(const HighScoreRecord* table)) {
  const bool wasOpen = RecordFileIsOpen(HighScoreFile);
  HighScoreRecord onDisk[HighScoreEntries + 1];
  const bool whole = RecordFileLock(HighScoreFile) == IoOk && ReadTableOnDisk(onDisk);
  if (whole) use(onDisk);
  // Nothing was written: the flush only ends the lock.
  if (RecordFileIsOpen(HighScoreFile)) RecordFileFlush(HighScoreFile);
  if (!wasOpen && RecordFileIsOpen(HighScoreFile)) RecordFileClose(HighScoreFile);
  return whole;
}

static void DrawLetter(uint8_t c) {
  const char s[1] = {char(c)};
  DrawText(std::string_view(s, 1));
}

// The name of up to seven letters, typed at (120, 100); Enter ends it.
static void ReadName() {
  ClearScreen();
  TextCursor.X = 80;
  TextCursor.Y = 60;
  DrawText("ENTER]YOUR]NAME");
  TextCursor.X = 120;
  TextCursor.Y = 100;
  for (int p = 1; p <= NameLength; ++p) EnteredName[p] = BlankLetter;
  int16_t p = 1;
  for (;;) {
    uint8_t c = GetKey();
    LastKey = c;
    if (c == KeyEnter) break;
    if (c >= 'a' && c <= 'z') c = uint8_t(c - 32);
    if (c >= 'A' && c <= 'Z' && p < 8) {
      DrawLetter(c);
      EnteredName[p] = c;
      TextCursor.X = int16_t(TextCursor.X + 8);
      ++p;
    }
    if (c == KeyBackspace && p > 1) {
      --p;
      EnteredName[p] = BlankLetter;
      // Exactly the cell of the last letter typed.
      for (int y = TextCursor.Y + 1; y <= TextCursor.Y + 10; ++y)
        for (int x = TextCursor.X + 1; x <= TextCursor.X + 8; ++x) Pixel(x, y) = 0;
      TextCursor.X = int16_t(TextCursor.X - 8);
    }
    // Everything else (digits, space, the 0 of an extended key) is ignored.
  }
}

// The first entry the game's score beats strictly, 0 for none: an equal
// score goes below the older entry.
static int PlaceInTable() {
  for (int i = 1; i <= HighScoreEntries; ++i)
    if (Score > RecordScore(HighScoreTable[i])) return i;
  return 0;
}

static void PutEntry(int place) {
  for (int j = HighScoreEntries - 1; j >= place; --j) HighScoreTable[j + 1] = HighScoreTable[j];
  // Byte 0 of the slot stays what it was.
  HighScoreRecord& r = HighScoreTable[place];
  for (int k = 1; k <= NameLength; ++k) r.Bytes[NameAt + k - 1] = EnteredName[k];
  SetRecordScore(r, Score);
  r.Bytes[MinutesAt] = uint8_t(PlayTime.Minutes);
  r.Bytes[SecondsAt] = uint8_t(PlayTime.Seconds);
  SetRecordLines(r, LinesCleared);
  r.Bytes[LevelAt] = uint8_t(Level);
}

// The save. Another copy of the game may share the file and have saved
// since this one read it, so the table is read again under the lock and
// the game's entry goes into that one by the same rule; what is written is
// the table shown. A file that no longer holds a whole table (cut short or
// removed by hand meanwhile) gives way to the table this game holds.
static void SaveHighScores() {
  CheckHighScoreIo(RecordFileLock(HighScoreFile), "EnterHighScore");
  HighScoreRecord onDisk[HighScoreEntries + 1];
  if (ReadTableOnDisk(onDisk))
    for (int k = 1; k <= HighScoreEntries; ++k) HighScoreTable[k] = onDisk[k];
  int place = PlaceInTable();
  if (place > 0) PutEntry(place);
  CheckHighScoreIo(RecordFileCreate(HighScoreFile, HighScoreFileName), "EnterHighScore");
  for (int k = 1; k <= HighScoreEntries; ++k)
    CheckHighScoreIo(RecordFileWrite(HighScoreFile, HighScoreTable[k].Bytes, HighScoreRecordSize), "EnterHighScore");
  // In place before the table is shown, so a window closed while it is up
  // loses nothing.
  CheckHighScoreIo(RecordFileFlush(HighScoreFile), "EnterHighScore");
}

// While the name is typed the way out saves the letters so far.
static bool NameBeingEntered = false;

namespace {
struct NameEntry {
  NameEntry() {
    NameBeingEntered = true;
    StartTextEntry();
  }
  ~NameEntry() {
    EndTextEntry();
    NameBeingEntered = false;
  }
};
}  // namespace

void SaveNameBeingEntered() {
  if (!NameBeingEntered) return;
  NameBeingEntered = false;
  SaveHighScores();
  CheckHighScoreIo(RecordFileClose(HighScoreFile), "EnterHighScore");
}

void EnterHighScore() {
  // Blanks where no name is asked for: the table on the disk may have room
  // for the score even where the one read at start did not.
  for (int p = 1; p <= NameLength; ++p) EnteredName[p] = BlankLetter;
  if (PlaceInTable() > 0) {
    NameEntry typing;
    ReadName();
  }
  SaveHighScores();
  ReplayGameSaved();
  ShowHighScores();
  // One read only: of an extended key the scan code is left for the title.
  LastKey = GetKey();
  CheckHighScoreIo(RecordFileClose(HighScoreFile), "EnterHighScore");
}

void ShowHighScores() {
  SayScreen("High score table. A key goes on.");
  ClearScreen();
  const int16_t chosen = BackgroundStyle;
  BackgroundStyle = 4;
  DrawBackground();
  BackgroundStyle = chosen;

  TextCursor.Colour = 56;
  TextCursor.X = 10;
  TextCursor.Y = 5;
  DrawText("NAME]]]SCORE]]]]TIME]]]LINES]]LEVEL");

  TextCursor.Colour = 11;
  for (int i = 1; i <= HighScoreEntries; ++i) {
    const HighScoreRecord& r = HighScoreTable[i];
    const int16_t y = int16_t(18 * i);
    // Entry 10 gets ":", the blank digit cell.
    DrawDigitGlyph(uint8_t(48 + i), 0, y);
    for (int k = 1; k <= NameLength; ++k) {
      uint8_t c = r.Bytes[NameAt + k - 1];
      // The letter font has nothing outside "A".."]": a blank cell.
      if (c < 'A' || c > ']') c = BlankLetter;
      TextCursor.X = int16_t(8 * k - 3);
      TextCursor.Y = y;
      DrawLetter(c);
    }
    TextCursor.X = 147;
    TextCursor.Y = y;
    DrawText("[");
    NumberPlain(RecordScore(r));
    DrawNumberText(NumberText[0], 70, y);
    NumberPlain(r.Bytes[MinutesAt]);
    DrawNumberText(NumberText[0], 135, y);
    NumberTwoDigits(r.Bytes[SecondsAt]);
    DrawNumberText(2, 155, y);
    NumberPlain(RecordLines(r));
    DrawNumberText(NumberText[0], 210, y);
    NumberPlain(r.Bytes[LevelAt]);
    DrawNumberText(NumberText[0], 260, y);
  }
}
