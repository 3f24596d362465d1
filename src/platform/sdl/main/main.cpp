// blockwell: the game on the real machine.
#include "platform/sdl/sdl_machine.h"
#include "frontend/game_over.h"
#include "platform/platform.h"
#include "shell/program.h"

int main() {
  SetWayOut(LeaveProgram);
  StartPlatform();
  BlockwellMain();
}
