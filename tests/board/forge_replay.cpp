// Makes the board's test files from a real replay, through the replay
// file's own reader and writer: the same game under another footer, and
// forgeries a verifier must refuse.
//   board-forge IN OUT HOW
// HOW: footer-name=NAME (another name and date: the same game), unfinished,
// score (the footer's score raised), checkpoint (a checkpoint's score
// changed), start or start=N (the start's score raised by 500 or N), keys (the keys of its second half taken out),
// truncated (the file cut short), newer (a newer format's number).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "replay/replay_file.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: board-forge IN OUT HOW\n");
    return 64;
  }
  std::ifstream in(argv[1], std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<InputEvent> events(ReplayMostEvents);
  std::vector<ReplayCheckpoint> checkpoints(ReplayMostCheckpoints);
  auto r = std::make_unique<Replay>();
  r->Events = events.data();
  r->Checkpoints = checkpoints.data();
  char why[128];
  if (DecodeReplay(bytes.data(), bytes.size(), *r, why, sizeof why) != ReplayRead::Ok) {
    std::fprintf(stderr, "board-forge: %s: %s\n", argv[1], why);
    return 1;
  }
  const std::string how = argv[3];
  if (how.rfind("footer-name=", 0) == 0) {
    std::snprintf(r->Footer.Name, sizeof r->Footer.Name, "%s", how.c_str() + 12);
    std::snprintf(r->Footer.Date, sizeof r->Footer.Date, "2027-01-01 00:00:00");
  } else if (how == "unfinished") {
    r->Footer.Finished = false;
  } else if (how == "score") {
    r->Footer.Score += 1000;
  } else if (how == "checkpoint") {
    r->Checkpoints[r->CheckpointCount / 2].Score += 10;
  } else if (how == "keys") {
    // Every key of the second half of the game, gone.
    uint32_t kept = 0;
    for (uint32_t i = 0; i < r->EventCount; ++i)
      if (r->Events[i].Kind != InputKey || i < r->EventCount / 2) r->Events[kept++] = r->Events[i];
    r->EventCount = kept;
  } else if (how == "start" || how.rfind("start=", 0) == 0) {
    r->Start.Score += how == "start" ? 500 : std::atoi(how.c_str() + 6);
  } else if (how != "truncated" && how != "newer") {
    std::fprintf(stderr, "board-forge: no way \"%s\"\n", how.c_str());
    return 64;
  }
  std::vector<uint8_t> out(ReplayMostFileBytes);
  size_t size = EncodeReplay(*r, out.data(), out.size());
  if (how == "truncated") size /= 2;
  // The format is the u16 after the magic (docs/replay-format.md).
  if (how == "newer") out[8] = uint8_t(ReplayFormat + 1), out[9] = 0;
  std::ofstream(argv[2], std::ios::binary).write(reinterpret_cast<const char*>(out.data()), std::streamsize(size));
  return 0;
}
