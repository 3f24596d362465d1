// Placeholder until the high-score table lands.
#include "frontend/high_scores.h"
#include "display/screen.h"
#include "music/musickit.h"
HighScoreRecord HighScoreTable[HighScoreEntries + 1];
RecordFile HighScoreFile;
uint8_t EnteredName[8];
int32_t RecordScore(const HighScoreRecord&) { return 0; }
int16_t RecordLines(const HighScoreRecord&) { return 0; }
void CheckHighScoreIo(int result, const char* where) {
  if (result == IoOk) return;
  MusicKitStop();
  if (GetVideoMode() == GraphicsMode) RestoreVideoMode();
  WriteRunTimeError(result, where);
  EndProgram(result);
}
void LoadHighScores() {
  CheckHighScoreIo(RecordFileOpen(HighScoreFile, HighScoreFileName), "LoadHighScores");
  for (int k = 1; k <= HighScoreEntries; ++k)
    CheckHighScoreIo(RecordFileRead(HighScoreFile, HighScoreTable[k].Bytes, HighScoreRecordSize), "LoadHighScores");
}
void EnterHighScore() {}
void ShowHighScores() {}
