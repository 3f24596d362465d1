// The null port's program. The game's entries are named, not called:
// naming them makes the linker take in the whole game, the replays with it,
// and resolve every call they make of the port, which is all this program
// is for. Run, it does nothing.
#include "shell/program.h"

int main() {
  void (*const volatile entries[])() = {BlockwellMain, RunStartUp, RunMainCyclePass};
  void (*const volatile watch)(const char* const*, int, long, long) = WatchMain;
  void (*const volatile verify)(const char* const*, int, bool) = VerifyMain;
  (void)entries;
  (void)watch;
  (void)verify;
  return 0;
}
