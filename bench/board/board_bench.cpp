// The board's figures, on loopback (bench/board/run.sh runs it):
//   board-bench uploads URL SECONDS CLIENTS   new games sent, each its own
//        (a fixture with its start's score changed), against GET /healthz
//        from the same clients as the reference: answers a second, p50, p99
//   board-bench verify VERIFIER FILE COUNT    the verifier run COUNT times on
//        FILE in the board's child with its limits, against the verifier
//        run bare (fork and exec, no limits) as the reference
#include <httplib.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "replay/replay_file.h"
#include "verifier_child.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

std::string Read(const char* file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct Figures {
  size_t Count = 0, Failed = 0;
  double Seconds = 0;
  std::vector<double> Ms;
};

void Print(const char* what, Figures& f) {
  std::sort(f.Ms.begin(), f.Ms.end());
  auto at = [&](double q) {
    return f.Ms.empty() ? 0.0 : f.Ms[std::min(f.Ms.size() - 1, size_t(q * double(f.Ms.size())))];
  };
  std::printf("%s: %zu in %.1f s = %.0f a second, failed %zu, p50 %.2f ms, p99 %.2f ms, max %.2f ms\n", what, f.Count,
              f.Seconds, double(f.Count) / f.Seconds, f.Failed, at(0.5), at(0.99), f.Ms.empty() ? 0.0 : f.Ms.back());
}

// Each client its own connection, as many players' browsers are.
Figures Load(const std::string& host, int port, double seconds, int clients,
             const std::function<bool(httplib::Client&, size_t)>& ask) {
  Figures all;
  std::mutex lock;
  std::atomic<size_t> next{0};
  const auto end = Clock::now() + std::chrono::duration<double>(seconds);
  const auto start = Clock::now();
  std::vector<std::thread> threads;
  for (int c = 0; c < clients; ++c)
    threads.emplace_back([&] {
      httplib::Client client(host, port);
      client.set_keep_alive(true);
      client.set_tcp_nodelay(true);
      Figures mine;
      while (Clock::now() < end) {
        const auto t0 = Clock::now();
        const bool ok = ask(client, next++);
        mine.Ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        ++mine.Count;
        if (!ok) ++mine.Failed;
      }
      std::lock_guard<std::mutex> g(lock);
      all.Count += mine.Count;
      all.Failed += mine.Failed;
      all.Ms.insert(all.Ms.end(), mine.Ms.begin(), mine.Ms.end());
    });
  for (auto& t : threads) t.join();
  all.Seconds = std::chrono::duration<double>(Clock::now() - start).count();
  return all;
}

int Uploads(const std::string& url, double seconds, int clients, const char* fixture) {
  const std::string bytes = Read(fixture);
  std::vector<InputEvent> events(ReplayMostEvents);
  std::vector<ReplayCheckpoint> checkpoints(ReplayMostCheckpoints);
  auto r = std::make_unique<Replay>();
  r->Events = events.data();
  r->Checkpoints = checkpoints.data();
  char why[128];
  if (DecodeReplay(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), *r, why, sizeof why) !=
      ReplayRead::Ok) {
    std::fprintf(stderr, "board-bench: %s: %s\n", fixture, why);
    return 1;
  }
  // Each game its own: the start's score raised by its number, written by
  // the client before it sends (the replay's arrays shared, read only).
  const int32_t score = r->Start.Score;
  const Replay base = *r;
  const size_t colon = url.rfind(':');
  const std::string host = url.substr(7, colon - 7);
  const int port = std::atoi(url.c_str() + colon + 1);
  Figures ref = Load(host, port, seconds, clients, [](httplib::Client& c, size_t) {
    auto res = c.Get("/healthz");
    return res && res->status == 200;
  });
  Print("reference GET /healthz", ref);
  Figures up = Load(host, port, seconds, clients, [&](httplib::Client& c, size_t i) {
    thread_local std::vector<uint8_t> out(ReplayMostFileBytes);
    Replay game = base;
    game.Start.Score = score + int32_t(i) + 1;
    const size_t n = EncodeReplay(game, out.data(), out.size());
    auto res = c.Post("/api/replays", reinterpret_cast<const char*>(out.data()), n, "application/octet-stream");
    return res && res->status == 201;
  });
  Print("POST /api/replays (new games)", up);
  return 0;
}

int Verify(const std::string& verifier, const char* file, int count) {
  const std::string bytes = Read(file);
  Figures bare, child;
  // The reference: the verifier run bare on the file where it is.
  auto start = Clock::now();
  for (int i = 0; i < count; ++i) {
    const auto t0 = Clock::now();
    pid_t pid;
    const char* argv[] = {verifier.c_str(), "--verify", "--json", file, nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    if (posix_spawn(&pid, verifier.c_str(), &actions, nullptr, const_cast<char**>(argv), environ) != 0) return 1;
    posix_spawn_file_actions_destroy(&actions);
    int status;
    waitpid(pid, &status, 0);
    bare.Ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    ++bare.Count;
  }
  bare.Seconds = std::chrono::duration<double>(Clock::now() - start).count();
  Print("reference: the verifier run bare", bare);
  start = Clock::now();
  for (int i = 0; i < count; ++i) {
    const auto t0 = Clock::now();
    const VerifierRun run = RunVerifier(verifier, bytes, VerifierLimits{});
    child.Ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    ++child.Count;
    if (!run.Judged || run.Verdict.value("verdict", "") != "verified") ++child.Failed;
  }
  child.Seconds = std::chrono::duration<double>(Clock::now() - start).count();
  Print("the board's child with its limits", child);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "uploads" && argc == 6) return Uploads(argv[2], std::atof(argv[3]), std::atoi(argv[4]), argv[5]);
  if (mode == "verify" && argc == 5) return Verify(argv[2], argv[3], std::atoi(argv[4]));
  std::fprintf(
      stderr,
      "usage: board-bench uploads URL SECONDS CLIENTS FIXTURE\n       board-bench verify VERIFIER FILE COUNT\n");
  return 64;
}
