// Written once, in screen_png.cpp. The picture as a file, for a replay's
// snaps.
#pragma once

#include <cstddef>

// Writes the current picture as an 8-bit indexed PNG with the current
// palette, through a new file given the name once whole: a plain file at
// path is replaced, a folder, a FIFO or a device there is never opened nor
// removed. False when the file could not be written, the reason in why.
bool WriteScreenPng(const char* path, char* why, size_t whyRoom);
