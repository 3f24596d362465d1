// Any bytes as "his.dat", of any length, through loading, showing and a
// name entry after a game with a score and keys from the input.
#include <cstring>

#include "frontend/high_scores.h"
#include "fuzz_support.h"
#include "game/counters.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  EnterScratchFolder();
  HeadlessReset();
  SetVideoMode(GraphicsMode);
  if (size < 1) return 0;
  // First byte: how much of the rest is the file.
  size_t fileSize = data[0] + (size > 1 ? (data[1] & 1) * 256 : 0);
  const uint8_t* rest = data + 1;
  size_t left = size - 1;
  if (fileSize > left) fileSize = left;
  WriteWholeFile("his.dat", rest, fileSize);
  rest += fileSize;
  left -= fileSize;
  int32_t score = 0;
  if (left >= 4) {
    std::memcpy(&score, rest, 4);
    rest += 4;
    left -= 4;
  }
  for (size_t i = 0; i < left; ++i) {
    uint8_t ascii, scan;
    KeyForByte(rest[i], ascii, scan);
    HeadlessQueueKey(int64_t(i) * 1000, ascii, scan);
  }
  HeadlessQueueKey(int64_t(left) * 1000, 13, 28);
  HeadlessQueueKey(int64_t(left) * 1000 + 1000, 13, 28);
  HighScoreFile = RecordFile{};
  try {
    LoadHighScores();
    ShowHighScores();
    Score = score;
    PlayTime = {int16_t(score & 0x7F), int16_t((score >> 8) % 60)};
    LinesCleared = int16_t(score >> 4);
    Level = int16_t(score & 15);
    EnterHighScore();
  } catch (const ProgramEnded&) {
  } catch (const ScriptEnded&) {
  }
  RecordFileClose(HighScoreFile);
  HighScoreFile = RecordFile{};
  return 0;
}
