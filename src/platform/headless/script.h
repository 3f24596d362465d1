// The script language of blockwell-script: one command a line.
//   # comment
//   seed N | start HH:MM:SS | device N | limit MS | wait MS
//   inactive MS (the window minimised or without the focus for MS, from
//   the script's time on; it also lets MS pass, as wait does)
//   key NAME | type TEXT | snap FILE.png
//   state FILE (the menu's choices recalled from FILE and kept in it, as
//   the desktop's state file keeps them; without it nothing is)
#pragma once

#include <string>

// Reads a script and schedules its keys and snaps on the headless platform
// (which it resets first). On a line it does not understand it returns false
// and says which line in error.
bool LoadScript(const std::string& text, std::string& error);
