/*
 * Runs the verifier on one replay in a limited child process and turns what it prints into a
 * verdict. RunVerifier writes the replay to a temporary folder and forks; BecomeVerifier sets
 * descriptors and limits, then execs. One pipe carries the child's output, the other the errno of
 * a failed start. The parent reads until end of output or the wall deadline, reaps the child, then
 * settles on a verdict or a fault.
 */
#include "verifier_child.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

namespace {

// An answer past this is no verdict of ours: the verifier prints one line.
constexpr size_t MostAnswerBytes = 64 * 1024;

nlohmann::json BoardVerdict(const char* word, const std::string& reason) {
  return {{"verdict", word}, {"reason", reason}, {"judge", "board"}};
}

// The child's side, between fork and exec: only calls safe there.
[[noreturn]] void BecomeVerifier(int out, int failed, const char* folder, const VerifierLimits& limits,
                                 char* const* argv, char* const* envp) {
  // A group of its own lets the parent's kill(-pid) reach processes the verifier started too.
  setpgid(0, 0);
  // A blocked-signal mask and an ignored SIGPIPE both survive exec, so they are put back here.
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  signal(SIGPIPE, SIG_DFL);
  const int null = open("/dev/null", O_RDWR);
  if (null < 0 || dup2(null, 0) < 0 || dup2(out, 1) < 0 || dup2(null, 2) < 0 || dup2(failed, 3) < 0) _exit(127);
  // Nothing of ours past the three and the exec's own report.
  if (close_range(4, ~0U, 0) < 0)
    for (int fd = 4; fd < 4096; ++fd) close(fd);
  // dup2 leaves 3 open across exec. With the flag set again, a successful exec closes it and the
  // parent reads end of file.
  fcntl(3, F_SETFD, FD_CLOEXEC);
  // The soft limit sends SIGXCPU, the hard one SIGKILL a second later: 30 gives 30 and 31.
  const struct rlimit cpu = {rlim_t(limits.CpuSeconds), rlim_t(limits.CpuSeconds + 1)};
  const struct rlimit address = {rlim_t(limits.AddressBytes), rlim_t(limits.AddressBytes)};
  const struct rlimit files = {1 << 20, 1 << 20};
  const struct rlimit fds = {64, 64};
  const struct rlimit core = {0, 0};
  if (setrlimit(RLIMIT_CPU, &cpu) < 0 || setrlimit(RLIMIT_AS, &address) < 0 || setrlimit(RLIMIT_FSIZE, &files) < 0 ||
      setrlimit(RLIMIT_NOFILE, &fds) < 0 || setrlimit(RLIMIT_CORE, &core) < 0 || chdir(folder) < 0) {
    const int e = errno;
    (void)!write(3, &e, sizeof e);
    _exit(127);
  }
  execve(argv[0], argv, envp);
  const int e = errno;
  (void)!write(3, &e, sizeof e);
  _exit(127);
}

}  // namespace

// When the link cannot be read the bare name is returned, which RunVerifier resolves against the
// current directory; execve searches no PATH.
std::string VerifierBesideUs() {
  std::error_code ec;
  const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return "blockwell-script";
  return (self.parent_path() / "blockwell-script").string();
}

// Judged with a Verdict settles the game, even when the verifier crashed or ran out of time.
// Judged false with a Fault leaves it unsettled, and the worker releases its claim.
VerifierRun RunVerifier(const std::string& verifier, const std::string& replayBytes, const VerifierLimits& limits) {
  VerifierRun run;
  const auto start = std::chrono::steady_clock::now();
  std::error_code ec;
  std::string base = std::filesystem::temp_directory_path(ec).string();
  if (ec || base.empty() || base[0] != '/') base = "/tmp";
  std::string pattern = base + "/blockwell-board-XXXXXX";
  if (!mkdtemp(pattern.data())) {
    run.Fault = std::string("cannot make a folder for the verifier: ") + std::strerror(errno);
    return run;
  }
  const std::string folder = pattern;
  // Removes the folder on every return below; a child that was started has been reaped by then.
  struct Cleanup {
    std::string Folder;
    ~Cleanup() {
      std::error_code e;
      std::filesystem::remove_all(Folder, e);
    }
  } cleanup{folder};
  // An absolute name in our own folder: it never starts with '-'.
  const std::string file = folder + "/replay.bwreplay";
  {
    std::ofstream f(file, std::ios::binary);
    f.write(replayBytes.data(), std::streamsize(replayBytes.size()));
    if (!f.flush()) {
      run.Fault = "cannot write the replay for the verifier";
      return run;
    }
  }
  std::string home = "HOME=" + folder, tmp = "TMPDIR=" + folder;
  std::string path = "PATH=/usr/bin:/bin", lang = "LC_ALL=C";
  // The child starts in a folder of its own: a name relative to ours is made whole first.
  std::string a0 = verifier;
  if (!a0.empty() && a0[0] != '/') a0 = std::filesystem::absolute(a0, ec).string();
  std::string a1 = "--verify", a2 = "--json", a3 = file;
  // These point into the strings above, which must live until the fork. They are built before it
  // because a threaded process's child should not allocate.
  std::vector<char*> argv = {a0.data(), a1.data(), a2.data(), a3.data(), nullptr};
  std::vector<char*> envp = {home.data(), tmp.data(), path.data(), lang.data(), nullptr};

  int out[2], failed[2];
  if (pipe2(out, O_CLOEXEC) < 0) {
    run.Fault = "cannot make a pipe";
    return run;
  }
  if (pipe2(failed, O_CLOEXEC) < 0) {
    close(out[0]);
    close(out[1]);
    run.Fault = "cannot make a pipe";
    return run;
  }
  // The child's 0 to 3 are set from these: none of them may be one of those
  // already (a board started with its standard descriptors closed).
  for (int* fd : {&out[0], &out[1], &failed[0], &failed[1]})
    if (*fd < 4) {
      const int moved = fcntl(*fd, F_DUPFD_CLOEXEC, 4);
      if (moved >= 0) {
        close(*fd);
        *fd = moved;
      }
    }
  const pid_t pid = fork();
  if (pid == 0) BecomeVerifier(out[1], failed[1], folder.c_str(), limits, argv.data(), envp.data());
  // The parent must drop its write ends, or its reads would never see end of file.
  close(out[1]);
  close(failed[1]);
  if (pid < 0) {
    close(out[0]);
    close(failed[0]);
    run.Fault = "cannot start the verifier";
    return run;
  }
  setpgid(pid, pid);  // either side may get there first
  int execError = 0;
  // Blocks until the exec succeeds (0 bytes, end of file) or the child sends its errno.
  const bool notStarted = read(failed[0], &execError, sizeof execError) == ssize_t(sizeof execError);
  close(failed[0]);

  std::string answer;
  bool tooSlow = false;
  const auto deadline = start + std::chrono::seconds(limits.WallSeconds);
  for (;;) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
    if (left <= 0) {
      tooSlow = true;
      break;
    }
    pollfd p = {out[0], POLLIN, 0};
    const int ready = poll(&p, 1, int(left));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) continue;
    char chunk[4096];
    const ssize_t n = read(out[0], chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    // Output past the cap is still read, so the child does not block on a full pipe. The size is
    // tested before the append: 65535 bytes held can still grow to 69631.
    if (answer.size() < MostAnswerBytes) answer.append(chunk, size_t(n));
  }
  close(out[0]);
  if (tooSlow) {
    // Killed before waitpid, while the pid still belongs to this child.
    kill(-pid, SIGKILL);
    kill(pid, SIGKILL);
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  run.Milliseconds =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();

  // Tested first: a child whose exec failed exits with 127, which would otherwise be filed as a
  // no-verdict against the game.
  if (notStarted) {
    run.Fault = "cannot run the verifier " + verifier + ": " + std::strerror(execError);
    return run;
  }
  run.Judged = true;
  // Ahead of the signal test, since our own SIGKILL would otherwise read as "stopped".
  if (tooSlow) {
    run.Verdict = BoardVerdict(
        "too-slow", "the verifier was stopped after " + std::to_string(limits.WallSeconds) + " s of wall time");
    return run;
  }
  if (WIFSIGNALED(status)) {
    run.Verdict = BoardVerdict("stopped", "the verifier was stopped by signal " + std::to_string(WTERMSIG(status)) +
                                              " (its limit of processor time or memory)");
    return run;
  }
  // Its usage line: this verifier does not take the board's command.
  if (WIFEXITED(status) && WEXITSTATUS(status) == 64 && answer.empty()) {
    // Taken back so the game is released to wait rather than filed with a verdict it did not earn.
    run.Judged = false;
    run.Fault = "the verifier " + verifier + " does not take --verify --json FILE";
    return run;
  }
  // The last line is the verdict.
  size_t end = answer.find_last_not_of("\r\n");
  if (end != std::string::npos) {
    // For "ok\n{}\n", end is 4 and begin is 2, so the line is the 2 characters from 3: "{}".
    const size_t begin = answer.rfind('\n', end);
    const std::string line = answer.substr(begin == std::string::npos ? 0 : begin + 1,
                                           end + 1 - (begin == std::string::npos ? 0 : begin + 1));
    // With exceptions off, bad JSON gives a discarded value, which is no object and falls through
    // to no-verdict.
    nlohmann::json v = nlohmann::json::parse(line, nullptr, false);
    if (v.is_object() && v.contains("verdict") && v["verdict"].is_string()) {
      run.Verdict = std::move(v);
      return run;
    }
  }
  run.Verdict =
      BoardVerdict("no-verdict", "the verifier ended with " + std::to_string(WEXITSTATUS(status)) + " and no verdict");
  return run;
}
