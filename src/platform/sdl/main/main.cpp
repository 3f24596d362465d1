// blockwell: the game on the real machine.
#include "shell/program.h"

int main() { BlockwellMain(); }
