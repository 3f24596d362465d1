// blockwell: the game in a browser tab.
#include "platform/web/web_machine.h"
#include "platform/web/web_settings.h"
#include "shell/program.h"

int main() {
  StartFiles();
  StartSettings();
  StartKeys();
  StartTouch();
  StartGamepads();
  StartInactive();
  BlockwellMain();
}
