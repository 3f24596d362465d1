// blockwell: the game in a browser tab.
#include "frontend/game_over.h"
#include "platform/platform.h"
#include "platform/web/web_machine.h"
#include "shell/program.h"

int main() {
  SetWayOut(LeaveProgram);
  StartFiles();
  StartKeys();
  BlockwellMain();
}
