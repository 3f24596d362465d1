// Shared helpers of the test suites.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "display/screen.h"
#include "platform/headless/headless.h"
#include "replay/replay_file.h"

// Every test starts from a fresh headless machine in the graphics mode.
class GameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    HeadlessReset();
    SetVideoMode(GraphicsMode);
  }
};

// Queues the keys of the script language's names ("Enter", "Left", "a")
// 100 ms apart, from 100 ms after now.
void QueueNamedKeys(const std::vector<std::string>& keys);

// Counts the pixels of a colour in a rectangle (inclusive).
inline int CountColour(int x1, int y1, int x2, int y2, uint8_t colour) {
  int n = 0;
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) n += Pixel(x, y) == colour;
  return n;
}

// True when every pixel of the rectangle has the colour.
inline bool AllColour(int x1, int y1, int x2, int y2, uint8_t colour) {
  return CountColour(x1, y1, x2, y2, colour) == (x2 - x1 + 1) * (y2 - y1 + 1);
}

// "TMPDIR/blockwell-NAME-XXXXXX" (/tmp without TMPDIR), for mkdtemp: a run
// that points TMPDIR into a folder of its own removes whatever a test left.
std::string ScratchFolderPattern(const char* name);

// A scratch folder of its own for a test, removed at the end.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  const std::string& Path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// Runs a command, returns its exit code and what it printed.
struct CommandResult {
  int Code;
  std::string Output;
};
CommandResult RunCommand(const std::string& command);

// The blank high-score table: ten entries of seven "]" and zeros.
std::vector<uint8_t> BlankHighScoreFile();
void WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes);
std::vector<uint8_t> ReadFileBytes(const std::string& path);

// Paths of the build.
std::string ScriptRunner();
std::string SourceDir();

// The shell words that start the build's program at PATH: the path quoted,
// behind the emulator that runs the build's programs here when they are for
// another machine (a cross build's CMAKE_CROSSCOMPILING_EMULATOR).
std::string ProgramCommand(const std::string& path);

// A replay file read into arrays of the test's own, to be looked at, edited
// and written again (in its own format; format 2 with its checksum anew).
struct LoadedReplay {
  std::vector<InputEvent> Events = std::vector<InputEvent>(ReplayMostEvents);
  std::vector<ReplayCheckpoint> Checkpoints = std::vector<ReplayCheckpoint>(ReplayMostCheckpoints);
  Replay R{};
  explicit LoadedReplay(const std::string& path);
  void Write(const std::string& path) const;
};
