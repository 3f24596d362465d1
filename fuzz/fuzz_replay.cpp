// Any bytes as a replay file through the reader: no crash, no read past the
// bytes, no room asked for beyond the fixed arrays however large a count
// the file claims. What reads back whole writes back to the same replay.
#include <cstdlib>
#include <cstring>
#include <vector>

#include "replay/replay_file.h"

namespace {

InputEvent Events[ReplayMostEvents], EventsAgain[ReplayMostEvents];
ReplayCheckpoint Checkpoints[ReplayMostCheckpoints], CheckpointsAgain[ReplayMostCheckpoints];
uint8_t Written[ReplayMostFileBytes];

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The bytes in a block of their own, so a read past them is seen.
  std::vector<uint8_t> bytes(data, data + size);
  Replay replay{};
  replay.Events = Events;
  replay.Checkpoints = Checkpoints;
  char why[128];
  if (DecodeReplay(bytes.data(), bytes.size(), replay, why, sizeof why) != ReplayRead::Ok) {
    if (!why[0]) std::abort();  // every refusal says why
    return 0;
  }
  const size_t n = EncodeReplay(replay, Written, sizeof Written);
  if (n == 0) return 0;  // passes out of order, which a file can claim and the writer refuses
  Replay again{};
  again.Events = EventsAgain;
  again.Checkpoints = CheckpointsAgain;
  if (DecodeReplay(Written, n, again, why, sizeof why) != ReplayRead::Ok) std::abort();
  if (again.EventCount != replay.EventCount || again.CheckpointCount != replay.CheckpointCount ||
      again.EndPass != replay.EndPass || std::memcmp(&again.Start, &replay.Start, sizeof again.Start) != 0)
    std::abort();
  for (uint32_t i = 0; i < replay.EventCount; ++i)
    if (again.Events[i].Pass != replay.Events[i].Pass || again.Events[i].Kind != replay.Events[i].Kind)
      std::abort();
  return 0;
}
