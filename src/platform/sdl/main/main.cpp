// blockwell: the game on the real machine.
#include "platform/sdl/sdl_machine.h"
#include "shell/program.h"

int main() {
  StartPlatform();
  BlockwellMain();
}
