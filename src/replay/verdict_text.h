// Texts from a replay (its file's name, the footer's name, date and build)
// are anybody's bytes: a verdict shows them so that they can neither move
// a terminal nor break a line or a JSON reader.
#pragma once

#include <string>

// For a terminal: printable ASCII and whole UTF-8 characters as they are;
// a control character, a C1 control, a backslash or a byte that is not
// UTF-8 as \xNN.
std::string ShownInVerdict(const char* text);
// A JSON string, quotes and all: bytes that are not UTF-8 become U+FFFD,
// and `replaced` is set when any did.
std::string JsonString(const char* text, bool& replaced);
