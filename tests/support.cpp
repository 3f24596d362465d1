/*
 * Gives the test suites scratch folders, child processes, whole-file bytes, replay files and timed
 * key presses. A static initialiser sets the way out before main runs, so no test has to. Failures
 * inside the helpers are mostly recorded as gtest failures, and the calling test carries on.
 */
#include "support.h"

#include "frontend/game_over.h"
#include "platform/platform.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/wait.h>

// The program's way out, handed over as the program's main does.
static const bool WayOutHandedOver = (SetWayOut(LeaveProgram), true);

std::string ScratchFolderPattern(const char* name) {
  // A relative TMPDIR counts as unset, so the path does not depend on the working folder.
  const char* tmp = std::getenv("TMPDIR");
  return std::string(tmp && tmp[0] == '/' ? tmp : "/tmp") + "/blockwell-" + name + "-XXXXXX";
}

TempDir::TempDir() {
  std::string pattern = ScratchFolderPattern("test");
  // A folder that cannot be made fails the test; its removal then has
  // nothing to remove (never the temporary folder itself).
  if (mkdtemp(pattern.data())) path_ = pattern;
  else ADD_FAILURE() << "cannot make a folder like " << pattern;
}

TempDir::~TempDir() {
  std::error_code ignored;
  if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
}

CommandResult RunCommand(const std::string& command) {
  CommandResult result{-1, {}};
  FILE* p = popen((command + " 2>&1").c_str(), "r");
  if (!p) return result;
  std::array<char, 4096> buffer;
  size_t n;
  while ((n = fread(buffer.data(), 1, buffer.size(), p)) > 0) result.Output.append(buffer.data(), n);
  int status = pclose(p);
  // A normal exit keeps its own code; death by a signal gives 128 plus its number, so signal 11
  // reads as 139. The -1 set above remains only when popen fails.
  result.Code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return result;
}

std::vector<uint8_t> BlankHighScoreFile() {
  std::vector<uint8_t> bytes;
  // Each entry takes 1 + 7 + 9 = 17 bytes, so ten make 170.
  for (int i = 0; i < 10; ++i) {
    bytes.push_back(7);
    for (int k = 0; k < 7; ++k) bytes.push_back(']');
    for (int k = 0; k < 9; ++k) bytes.push_back(0);
  }
  return bytes;
}

void WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

std::vector<uint8_t> ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string ScriptRunner() { return std::string(BLOCKWELL_BINARY_DIR) + "/blockwell-script"; }
std::string SourceDir() { return BLOCKWELL_SOURCE_DIR; }
std::string ProgramCommand(const std::string& path) { return std::string(BLOCKWELL_EMULATOR) + "'" + path + "'"; }

LoadedReplay::LoadedReplay(const std::string& path) {
  // R only points into the two vectors, already at their full size here, so both pointers must be
  // set before decoding fills them.
  R.Events = Events.data();
  R.Checkpoints = Checkpoints.data();
  const std::vector<uint8_t> bytes = ReadFileBytes(path);
  char why[128];
  EXPECT_EQ(DecodeReplay(bytes.data(), bytes.size(), R, why, sizeof why), ReplayRead::Ok) << path << ": " << why;
}

void LoadedReplay::Write(const std::string& path) const {
  std::vector<uint8_t> out(ReplayMostFileBytes);
  // The buffer starts at the largest size and is cut to the encoded length; a length of 0 fails
  // the test.
  out.resize(EncodeReplay(R, out.data(), out.size()));
  EXPECT_FALSE(out.empty()) << path;
  WriteFileBytes(path, out);
}

void QueueNamedKeys(const std::vector<std::string>& keys) {
  int64_t at = HeadlessNow();
  for (const std::string& k : keys) {
    uint8_t ascii = 0, scan = 0;
    // An unknown name ends this function only: keys before it stay queued, later ones are dropped.
    ASSERT_TRUE(HeadlessKeyByName(k, ascii, scan)) << k;
    at += 100000;
    HeadlessQueueKey(at, ascii, scan);
  }
}
