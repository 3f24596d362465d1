// One replay played by the verifier in a child process of its own: limits on
// processor time, memory, files and wall time, an empty folder for its home,
// no descriptor of ours, so that a hostile file costs a few seconds of one
// process and nothing else.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

struct VerifierLimits {
  int WallSeconds = 30;
  int CpuSeconds = 30;
  unsigned long long AddressBytes = 1ULL << 30;
};

struct VerifierRun {
  // false: the board could not judge (no verifier to run, no temporary
  // folder); the game waits for another try. `Fault` says why.
  bool Judged = false;
  std::string Fault;
  nlohmann::json Verdict;  // the verifier's object, or the board's own for a verifier stopped
  long long Milliseconds = 0;
};

VerifierRun RunVerifier(const std::string& verifier, const std::string& replayBytes, const VerifierLimits& limits);

// blockwell-script beside the running program.
std::string VerifierBesideUs();
