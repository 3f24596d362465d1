// Naming, writing and pruning the replays' folder. The order of the
// replays is the order of their numbers, not of their dates: a date comes
// from the machine's clock, which may be behind (a board before its clock
// is set), and a game recorded then is still the newest.
#include "replay/replay_names.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "frontend/high_scores.h"
#include "platform/platform.h"
#include "replay/replay_file.h"
#include "replay/replay_io.h"

namespace {

// The folder as far as it is looked at; a folder with more (of other
// files) is pruned only among those listed, so nothing newer is lost.
constexpr int ListedRoom = 1024;
// Numbers stay below ten digits.
constexpr uint32_t LastSequence = 999999999u;
// A second game of the same second, score and number: -2 .. -99.
constexpr int MostSuffixes = 99;

char Listed[ListedRoom][FileNameRoom];
struct Candidate {
  int Index;
  ReplayName Name;
};
Candidate Candidates[ListedRoom];

const char* JustWritten = "";

// n digits at text, moved past them.
bool Digits(const char*& text, size_t n) {
  for (size_t i = 0; i < n; ++i)
    if (text[i] < '0' || text[i] > '9') return false;
  text += n;
  return true;
}

// 1 .. most digits at text, their value, moved past them.
bool Number(const char*& text, size_t most, uint32_t& value) {
  size_t n = 0;
  value = 0;
  while (n < most && text[n] >= '0' && text[n] <= '9') value = value * 10 + uint32_t(text[n++] - '0');
  if (n == 0 || (text[n] >= '0' && text[n] <= '9')) return false;
  text += n;
  return true;
}

int Compare(const Candidate& a, const Candidate& b) {
  if (a.Name.HasSequence != b.Name.HasSequence) return a.Name.HasSequence ? 1 : -1;
  if (a.Name.Sequence != b.Name.Sequence) return a.Name.Sequence < b.Name.Sequence ? -1 : 1;
  const int ended = std::strcmp(a.Name.Ended, b.Name.Ended);
  return ended ? ended : std::strcmp(Listed[a.Index], Listed[b.Index]);
}

// The folder's replays of the game's own names, oldest first; how many.
int ListReplays() {
  const int found = ListFolder(ReplayFolder, ReplaySuffix, Listed, ListedRoom);
  const int listed = found < ListedRoom ? found : ListedRoom;
  int count = 0;
  for (int i = 0; i < listed; ++i)
    if (ReadReplayName(Listed[i], Candidates[count].Name)) Candidates[count++].Index = i;
  std::qsort(Candidates, size_t(count), sizeof Candidates[0], [](const void* a, const void* b) {
    return Compare(*static_cast<const Candidate*>(a), *static_cast<const Candidate*>(b));
  });
  return count;
}

// The footer's figures and name are those of an entry of the table.
bool InTable(const HighScoreRecord* table, const ReplayFooter& f) {
  for (int k = 1; k <= HighScoreEntries; ++k) {
    const HighScoreRecord& r = table[k];
    char name[8];
    size_t n = 0;
    for (int p = 1; p <= 7; ++p)
      if (r.Bytes[p] >= 'A' && r.Bytes[p] <= 'Z') name[n++] = char(r.Bytes[p]);
    name[n] = 0;
    if (RecordScore(r) == f.Score && RecordLines(r) == f.Lines && r.Bytes[16] == uint8_t(f.Level) &&
        r.Bytes[12] == uint8_t(f.Minutes) && r.Bytes[13] == uint8_t(f.Seconds) && std::strcmp(name, f.Name) == 0)
      return true;
  }
  return false;
}

// Only a replay read whole and decoded, whose game is not in the table,
// may go: a file that cannot be read now, a damaged one and one of a newer
// format (whose game this build cannot tell) are left as they are.
bool Prunable(const char* path, const HighScoreRecord* table) {
  void* data = nullptr;
  size_t size = 0;
  if (ReadReplayFile(path, data, size) != ReplayFileRead::Read) return false;
  // Only its footer is wanted: the events and checkpoints are not kept.
  Replay old{};
  char why[80];
  const bool prunable = DecodeReplay(static_cast<const uint8_t*>(data), size, old, why, sizeof why) == ReplayRead::Ok &&
                        !InTable(table, old.Footer);
  ReleaseReplayFile(data);
  return prunable;
}

void PruneAgainst(const HighScoreRecord* table) {
  const int count = ListReplays();
  for (int i = 0; i + KeptReplays < count; ++i) {
    char path[FileNameRoom + 16];
    std::snprintf(path, sizeof path, "%s/%s", ReplayFolder, Listed[Candidates[i].Index]);
    if (std::strcmp(path, JustWritten) != 0 && Prunable(path, table)) RemoveFile(path);
  }
}

}  // namespace

bool ReadReplayName(const char* name, ReplayName& read) {
  read = ReplayName{};
  const char* p = name;
  if (!Digits(p, 8) || *p++ != '-' || !Digits(p, 6) || *p++ != '-') return false;
  std::memcpy(read.Ended, name, 15);
  if (*p == '-') ++p;
  uint32_t value = 0;
  if (!Number(p, 10, value)) return false;  // the score
  if (p[0] == '-' && p[1] == 'n') {
    p += 2;
    if (!Number(p, 9, read.Sequence)) return false;
    read.HasSequence = true;
  }
  if (p[0] == '-' && p[1] >= '2' && p[1] <= '9') {
    ++p;
    if (!Number(p, 2, value) || value > uint32_t(MostSuffixes)) return false;
  }
  return std::strcmp(p, ReplaySuffix) == 0;
}

bool IsReplayName(const char* name) {
  ReplayName read;
  return ReadReplayName(name, read);
}

bool WriteNewReplay(const uint8_t* bytes, size_t size, long score, char* path, size_t pathRoom, std::string& why) {
  std::snprintf(path, pathRoom, "%s", ReplayFolder);
  errno = 0;
  if (!MakeFolder(ReplayFolder)) {
    why = errno ? std::strerror(errno) : "no folder can be made there";
    return false;
  }
  uint32_t sequence = 1;
  const int count = ListReplays();
  for (int i = 0; i < count; ++i)
    if (Candidates[i].Name.HasSequence && Candidates[i].Name.Sequence >= sequence)
      sequence = Candidates[i].Name.Sequence < LastSequence ? Candidates[i].Name.Sequence + 1 : LastSequence;
  const DateTime now = LocalDateTime();
  for (int n = 1; n <= MostSuffixes; ++n) {
    char suffix[8] = "";
    if (n > 1) std::snprintf(suffix, sizeof suffix, "-%d", n);
    std::snprintf(path, pathRoom, "%s/%04d%02d%02d-%02d%02d%02d-%ld-n%lu%s%s", ReplayFolder, now.Year, now.Month,
                  now.Day, now.Hours, now.Minutes, now.Seconds, score, static_cast<unsigned long>(sequence), suffix,
                  ReplaySuffix);
    switch (WriteNewReplayFile(path, bytes, size, why)) {
      case FileWrite::Written: return true;
      case FileWrite::Exists: continue;
      case FileWrite::Failed: return false;
    }
  }
  why = "every name of that second is taken";
  return false;
}

void PruneReplays(const char* written) {
  JustWritten = written;
  // No table read whole: nothing is pruned this time.
  UseTableOnDisk(PruneAgainst);
  JustWritten = "";
}

void RemoveReplayLeftovers() { RemoveLeftoverNewFiles(ReplayFolder, IsReplayName); }
