// Where a blank table comes from here: the launcher and ./play.sh.
#include "platform/files.h"

const char* BlankTableHint() { return "./play.sh and the blockwell command make a blank one there."; }
