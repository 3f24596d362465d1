// blockwell-script SCRIPT: the whole program on the headless platform,
// driven by a script of keys, waits and snaps; or the verdicts on replays.
#include "platform/headless/headless.h"
#include "platform/command_line.h"
#include "platform/headless/script.h"
#include "replay/playback.h"
#include "shell/program.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>
#include <fstream>
#include <sstream>

namespace {

constexpr const char* Usage =
    "usage: blockwell-script SCRIPT\n"
    "       blockwell-script --verify [--json] [--snap-at TICK FILE.png] [--] FILE...\n";

// blockwell-script --verify [--json] [--] FILE...: the replays' verdicts, as
// the game's own --verify gives them, on the headless machine.
int Verify(int argc, char** argv) {
  // --snap-at TICK FILE.png (the tests' own): the picture at that tick. Only
  // among the options: after "--" it is a file's name like any other.
  std::vector<char*> args(argv, argv + argc);
  for (size_t i = 1; i < args.size() && std::string(args[i]) != "--"; ++i) {
    if (std::string(args[i]) != "--snap-at") continue;
    char* end = nullptr;
    const long tick = i + 2 < args.size() ? std::strtol(args[i + 1], &end, 10) : 0;
    if (tick < 1 || *end) {
      std::fprintf(stderr, "blockwell-script: --snap-at takes a timer tick, 1 or more, and a file\n%s", Usage);
      return 64;
    }
    SnapPlaybackAt(tick, args[i + 2]);
    args.erase(args.begin() + long(i), args.begin() + long(i) + 3);
    break;
  }
  const CommandLine line = ParseCommandLine(int(args.size()), args.data());
  if (line.Action != CommandLineAction::Verify) {
    if (line.Action == CommandLineAction::Fault) std::fprintf(stderr, "blockwell-script: %s\n", line.Fault.c_str());
    std::fputs(Usage, stderr);
    return 64;
  }
  std::vector<const char*> files;
  for (const std::string& f : line.Files) files.push_back(f.c_str());
  try {
    VerifyMain(files.data(), int(files.size()), line.Json);
  } catch (const ProgramEnded& end) {
    return end.Code;
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 2 && std::string(argv[1]) == "--verify") return Verify(argc, argv);
  // Asked for, the usage goes to standard output and is no failure.
  if (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) {
    std::fputs(Usage, stdout);
    return 0;
  }
  // Any other option is no script's name.
  if (argc != 2 || argv[1][0] == '-') {
    std::fputs(Usage, stderr);
    return 64;
  }
  std::ifstream in(argv[1]);
  if (!in) {
    std::fprintf(stderr, "blockwell-script: cannot read %s\n", argv[1]);
    return 66;
  }
  std::stringstream text;
  text << in.rdbuf();
  std::string error;
  if (!LoadScript(text.str(), error)) {
    std::fprintf(stderr, "blockwell-script: %s: %s\n", argv[1], error.c_str());
    return 64;
  }
  try {
    BlockwellMain();
  } catch (const ProgramEnded& end) {
    return end.Code;
  } catch (const ScriptEnded& end) {
    std::printf("script ended at %lld ms: %s\n", (long long)(HeadlessNow() / 1000), end.Reason);
    return 0;
  }
  return 0;
}
