// blockwell: the game on the real machine.
#include "frontend/game_over.h"
#include "platform/platform.h"
#include "platform/sdl/sdl_process.h"
#include "shell/program.h"

int main() {
  SetWayOut(LeaveProgram);
  StartPlatform();
  BlockwellMain();
}
