#include "board_worker.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <mutex>
#include <thread>
#include <vector>

#include "replay_identity.h"
#include "verifier_child.h"

namespace {

// A game that stopped its workers this often (killed with it, each time)
// is judged by the board instead of waiting for ever.
constexpr int MostTries = 5;

VerifierLimits LimitsOf(const BoardOptions& o) {
  VerifierLimits l;
  l.WallSeconds = o.VerifySeconds;
  l.CpuSeconds = o.VerifySeconds;
  return l;
}

std::string VerifierOf(const BoardOptions& o) { return o.Verifier.empty() ? VerifierBesideUs() : o.Verifier; }

long long Now() { return (long long)std::time(nullptr); }

// The verifier's object as the board files it: its file is the game's own
// name, not the name in the verifier's passing folder.
std::string Filed(nlohmann::json verdict, long long id) {
  if (verdict.contains("file")) verdict["file"] = "blockwell-" + std::to_string(id) + ".bwreplay";
  return verdict.dump();
}

// Plays one game; false when the board could not judge it (the fault
// printed).
bool Play(const std::string& verifier, const VerifierLimits& limits, long long id, const std::string& stored,
          Judgement& j) {
  std::string bytes;
  VerifierRun run;
  if (!FromBase64(stored, bytes)) {
    run.Judged = true;
    run.Verdict = {{"verdict", "unreadable"}, {"reason", "the stored copy is damaged"}, {"judge", "board"}};
  } else {
    run = RunVerifier(verifier, bytes, limits);
  }
  if (!run.Judged) {
    std::fprintf(stderr, "blockwell-board: game %lld: %s\n", id, run.Fault.c_str());
    return false;
  }
  j = JudgementOf(Filed(run.Verdict, id), run.Milliseconds);
  return true;
}

void Work(BoardStore& store, const BoardOptions& o, const std::atomic<bool>& stop) {
  const std::string verifier = VerifierOf(o);
  const VerifierLimits limits = LimitsOf(o);
  auto idle = std::chrono::milliseconds(50);
  while (!stop) {
    std::optional<BoardStore::Claimed> c;
    try {
      // The lease outlasts the verifier's own limit: a worker killed while
      // it plays leaves the game to another once the lease is over.
      c = store.Claim(Now(), Now() + o.VerifySeconds + 10);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "blockwell-board: the store: %s\n", e.what());
    }
    if (!c) {
      std::this_thread::sleep_for(idle);
      idle = std::min(idle * 2, std::chrono::milliseconds(500));
      continue;
    }
    idle = std::chrono::milliseconds(50);
    try {
      Judgement j;
      if (c->Tries > MostTries) {
        j = JudgementOf(Filed({{"verdict", "no-verdict"},
                               {"reason", "its verifier was stopped " + std::to_string(MostTries) + " times"},
                               {"judge", "board"}},
                              c->Id),
                        0);
      } else if (!Play(verifier, limits, c->Id, c->Replay, j)) {
        store.Release(c->Id);
        // No verifier to run: the games wait, and the fault is said once in a while.
        for (int i = 0; i < 50 && !stop; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
        continue;
      }
      store.Judge(c->Id, j, Now());
    } catch (const std::exception& e) {
      std::fprintf(stderr, "blockwell-board: game %lld: %s\n", c->Id, e.what());
      try {
        store.Release(c->Id);
      } catch (const std::exception&) {
      }
    }
  }
}

}  // namespace

void RunWorkers(BoardStore& store, const BoardOptions& options, const std::atomic<bool>& stop) {
  std::vector<std::thread> workers;
  for (int i = 0; i < options.Workers; ++i) workers.emplace_back([&] { Work(store, options, stop); });
  for (auto& w : workers) w.join();
}

long long Reverify(BoardStore& store, const BoardOptions& o) {
  const std::vector<long long> ids = store.Judged();
  const std::string verifier = VerifierOf(o);
  const VerifierLimits limits = LimitsOf(o);
  std::mutex lock;
  size_t next = 0;
  long long moved = 0;
  bool failed = false;
  auto run = [&] {
    for (;;) {
      long long id = 0;
      {
        std::lock_guard<std::mutex> g(lock);
        if (next >= ids.size() || failed) return;
        id = ids[next++];
      }
      const auto before = store.Find(id);
      const auto stored = store.ReplayOf(id);
      if (!before || !stored) continue;
      Judgement j;
      if (!Play(verifier, limits, id, *stored, j)) {
        std::lock_guard<std::mutex> g(lock);
        failed = true;
        return;
      }
      if (!store.Judge(id, j, Now())) continue;
      const auto after = store.Find(id);
      std::lock_guard<std::mutex> g(lock);
      ++moved;
      const std::string was = before->Verdicts.empty() ? "{}" : before->Verdicts.back().Verdict;
      std::printf("game %lld: %s%s -> %s%s\n  was %s\n  now %s\n", id, before->State.c_str(),
                  before->Listed ? " (listed)" : "", after ? after->State.c_str() : "?",
                  after && after->Listed ? " (listed)" : "", was.c_str(), j.Verdict.c_str());
      if (after && after->HeldBy && j.Word == "verified")
        std::printf("  off the table: the same game is on the board as game %lld\n", after->HeldBy);
    }
  };
  std::vector<std::thread> threads;
  for (int i = 0; i < o.Workers; ++i) threads.emplace_back(run);
  for (auto& t : threads) t.join();
  std::printf("reverified %zu games: %lld moved\n", ids.size(), moved);
  return failed ? -1 : moved;
}
