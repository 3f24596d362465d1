// blockwell: the game in a browser tab.
#include "platform/web/web_machine.h"
#include "shell/program.h"

int main() {
  StartFiles();
  StartKeys();
  StartTouch();
  StartGamepads();
  StartInactive();
  BlockwellMain();
}
