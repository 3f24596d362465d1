// The current picture as a PNG file, for the platforms' own pictures (F12,
// the scripts' snaps) and the replays' snaps.
#pragma once

#include <string>

#include "platform/whole_file.h"

// Written as whole_file.h writes: with replace, a plain file at path is
// replaced and anything else there (a folder, a FIFO, a device) is left
// alone; without, only a name where nothing is (Exists otherwise, for the
// next free name). Failed with the reason in why.
FileWrite WriteScreenPngFile(const char* path, bool replace, std::string& why);
