// Written once for each operating system, in posix/folders.cpp and
// win32/folders.cpp (the page uses the POSIX one). Only the replays use it:
// their folder, its list and the pruning of old ones.
#pragma once

// Makes the folder when it is not there; false when it cannot be had.
bool MakeFolder(const char* path);
// The names of the plain files in folder that end in suffix, in the order
// of their names, at most `most` of them; returns how many there are in all.
constexpr int FileNameRoom = 96;
int ListFolder(const char* folder, const char* suffix, char (*names)[FileNameRoom], int most);
bool RemoveFile(const char* path);
