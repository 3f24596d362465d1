// blockwell-script SCRIPT: the whole program on the headless platform,
// driven by a script of keys, waits and snaps.
#include "platform/headless/headless.h"
#include "platform/headless/script.h"
#include "shell/program.h"

#include <cstdio>
#include <fstream>
#include <sstream>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: blockwell-script SCRIPT\n");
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
