// Where a blank table comes from here: the zip the game comes in.
#include "platform/files.h"

const char* BlankTableHint() { return "The game's zip holds a blank his.dat to copy there."; }
