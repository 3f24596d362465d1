// The board's store: every sent game, its replay and each verdict it was
// given, in SQLite (one file, WAL) or PostgreSQL (any number of servers and
// workers). SQL only with bound parameters.
#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "board_options.h"

namespace soci {
class connection_pool;
}

struct PastVerdict {
  long long JudgedAt = 0;
  long long Milliseconds = 0;
  std::string Verdict;  // the verifier's JSON object, as text
};

struct StoredGame {
  long long Id = 0;
  std::string State;  // pending, working, verified, refused
  bool Listed = false;
  std::string Name;      // the footer's, else the sender's
  std::string SentName;  // what the sender gave, if anything
  long long SentAt = 0;
  std::string Removed;                // why it was taken off; "" while it is not
  long long HeldBy = 0;               // for a refused copy: the copy holding its game, if any
  std::vector<PastVerdict> Verdicts;  // oldest first; the last is its verdict
};

struct BoardEntry {
  long long Id = 0;
  std::string Name, Time, Date, Build;
  long long Score = 0;
  int Lines = 0, Level = 0;
};

struct StoreCounts {
  long long Waiting = 0, Verified = 0, Refused = 0, Listed = 0, Removed = 0;
  long long Verifications = 0, VerifyMilliseconds = 0;
};

// A verdict as the board files it.
struct Judgement {
  std::string Verdict;  // the JSON object, as text
  std::string Word;     // its "verdict"
  bool Finished = false;
  long long Score = 0;
  int Lines = 0, Level = 0;
  std::string Name, Time, Date, Build;
  long long Milliseconds = 0;
};

class BoardStore {
 public:
  // Opens `sessions` connections (one per thread that uses the store at once)
  // and makes the tables where they are missing. Throws on failure.
  BoardStore(const StoreTarget& target, size_t sessions);
  ~BoardStore();

  struct Added {
    long long Id = 0;
    bool Fresh = false;  // false: the same game was sent before
  };
  // A game already held by a copy pending or verified is not stored again;
  // a copy that was refused holds nothing.
  Added Add(const std::string& identity, const std::string& replayBytes, const std::string& sentName,
            const std::string& sender, long long now);
  std::optional<StoredGame> Find(long long id);
  std::optional<std::string> ReplayOf(long long id);
  std::vector<BoardEntry> Top(int count);
  StoreCounts Counts();
  bool Ping();

  // The oldest game waiting, or one whose worker's lease ran out, taken
  // until `leaseUntil`. With PostgreSQL the claim skips rows another worker
  // is taking at that moment (FOR UPDATE SKIP LOCKED).
  struct Claimed {
    long long Id = 0;
    int Tries = 0;
    std::string Replay;
  };
  std::optional<Claimed> Claim(long long now, long long leaseUntil);
  // The verdict filed and the game listed or not. For a game already judged
  // (reverify) it returns whether the verdict or its state moved; a verdict
  // that did not move is not filed again. A copy verified while another copy
  // of its game holds it stays refused.
  bool Judge(long long id, const Judgement& j, long long now);
  // A claim given back: the board could not judge the game this time.
  void Release(long long id);
  std::vector<long long> Judged();
  // False when there is no such game.
  bool Remove(long long id, const std::string& reason);

 private:
  // SQLite has one writer at a time: this process's writers take turns
  // here rather than in SQLite's busy waits, whose sleeps make the slowest
  // answers slow. (Other processes on the same file still wait there.)
  std::unique_lock<std::mutex> Writer();
  bool JudgeOnce(long long id, const Judgement& j, long long now);
  std::mutex WriteLock;
  bool Postgres;
  std::unique_ptr<soci::connection_pool> Pool;
};

// The verdict's fields as the board files them.
Judgement JudgementOf(const std::string& verdictJson, long long milliseconds);
