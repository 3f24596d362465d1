// The ten best games and their file "his.dat".
#pragma once

#include <cstdint>

#include "platform/platform.h"

// One entry, 17 bytes, the same in memory and in the file:
// 0 name length (kept, never read), 1..7 name, 8..11 score (signed,
// little-endian), 12 minutes, 13 seconds, 14..15 lines (signed,
// little-endian), 16 level.
constexpr int HighScoreRecordSize = 17;
struct HighScoreRecord {
  uint8_t Bytes[HighScoreRecordSize];
};
constexpr int HighScoreEntries = 10;
constexpr const char* HighScoreFileName = "his.dat";

// Entries 1..10; entry 1 the best.
extern HighScoreRecord HighScoreTable[HighScoreEntries + 1];
extern RecordFile HighScoreFile;
extern uint8_t EnteredName[8];  // positions 1..7

int32_t RecordScore(const HighScoreRecord& r);
int16_t RecordLines(const HighScoreRecord& r);

void LoadHighScores();
// The table as it is on the disk now, read under the saves' lock and given
// to use while it is held, so that another copy's save comes wholly before
// or after. False, and use not called, where no whole table could be read.
bool UseTableOnDisk(void (*use)(const HighScoreRecord* table));
void EnterHighScore();
void ShowHighScores();
// Called by the way out: a name being typed is saved as far as it is typed
// (blanks where none), with the game's entry, before the program ends.
void SaveNameBeingEntered();
// Checks the result of a file operation: a failure ends the program with
// the run-time error report, the music stopped first.
void CheckHighScoreIo(int result, const char* where);
