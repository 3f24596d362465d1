// Written once, in run_time_error.cpp.
#pragma once

// the error number and where it came, then `advice` (the file's full name
// and what to do) on a line of its own. It is also given to
// ShowErrorMessage, for a player who started the game from a desktop.
void WriteRunTimeError(int code, const char* where, const char* advice);
// How a player of this build gets a blank table, a sentence for that advice.
