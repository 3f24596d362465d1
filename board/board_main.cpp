// blockwell-board: the board of proved games. See --help.
#include <signal.h>

#include <atomic>
#include <cstdio>
#include <mutex>
#include <thread>

#include "board_options.h"
#include "board_server.h"
#include "board_store.h"
#include "board_worker.h"

namespace {

// Guards StopServer, which both the signal thread and the server's callback touch. Stopping is
// atomic because the workers are handed it by reference, outside this lock.
std::mutex StopLock;
std::function<void()> StopServer;
std::atomic<bool> Stopping{false};

// The flag goes up before StopServer is looked at: a signal that comes too early finds nothing to
// call, and the callback in Run then sees the flag and stops the server itself.
void Stop() {
  Stopping = true;
  std::lock_guard<std::mutex> g(StopLock);
  if (StopServer) StopServer();
}

int Run(const BoardOptions& o) {
  const bool serve = o.Action == BoardAction::Serve || o.Action == BoardAction::ServeAndWork;
  const bool work = o.Action == BoardAction::Work || o.Action == BoardAction::ServeAndWork;
  // A session per worker, and per answer under way (the server's threads).
  size_t sessions = 2;
  if (work || o.Action == BoardAction::Reverify) sessions += size_t(o.Workers);
  // Serving and working with 4 workers on 16 hardware threads asks for 2 + 4 + 16 = 22 sessions.
  // The floor of 8 also covers hardware_concurrency answering 0.
  if (serve) sessions += std::max(8u, std::thread::hardware_concurrency());
  BoardStore store(o.Store, sessions);

  if (o.Action == BoardAction::Remove) {
    if (!store.Remove(o.RemoveId, o.RemoveReason)) {
      std::fprintf(stderr, "blockwell-board: no game %lld\n", o.RemoveId);
      return 1;
    }
    std::printf("game %lld taken off the board: %s\n", o.RemoveId, o.RemoveReason.c_str());
    return 0;
  }
  if (o.Action == BoardAction::Reverify) return Reverify(store, o) < 0 ? 1 : 0;

  std::thread workers;
  if (work) workers = std::thread([&] { RunWorkers(store, o, Stopping); });
  bool ok = true;
  if (serve) {
    ok = Serve(store, o, [&](int port, std::function<void()> stop) {
      std::lock_guard<std::mutex> g(StopLock);
      StopServer = std::move(stop);
      if (port >= 0) {
        std::printf("listening on http://%s:%d\n", o.Host.c_str(), port);
        std::fflush(stdout);
        if (Stopping) StopServer();
      }
    });
    if (!ok) std::fprintf(stderr, "blockwell-board: cannot listen on %s:%d\n", o.Host.c_str(), o.Port);
    // Serve also comes back when it cannot listen; without the flag the join below could wait on
    // workers that nobody told to end.
    Stopping = true;
  } else {
    std::printf("working: %d at once\n", o.Workers);
    std::fflush(stdout);
  }
  if (workers.joinable()) workers.join();
  return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  BoardOptions o;
  std::string error;
  if (!ParseBoardOptions(argc - 1, argv + 1, o, error)) {
    std::fprintf(stderr, "blockwell-board: %s (--help says all)\n", error.c_str());
    return 64;
  }
  if (o.Action == BoardAction::Help) {
    std::fputs(BoardHelp, stdout);
    return 0;
  }
  // The signals are taken by one thread of ours; every other thread (and
  // the verifier's child, which sets its own mask) never sees them.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  // A new thread inherits its creator's mask, so this has to come before the first thread starts;
  // sigwait also needs its signals blocked.
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  // Writing to a connection the client has closed then fails with an error instead of ending the
  // process.
  signal(SIGPIPE, SIG_IGN);
  std::thread([stopSignals] {
    int sig = 0;
    sigwait(&stopSignals, &sig);
    Stop();
  }).detach();
  try {
    return Run(o);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "blockwell-board: %s\n", e.what());
    return 1;
  }
}
