// Where F12 writes its pictures. The installed launcher names a folder of
// the player's in BLOCKWELL_PICTURES; without it the pictures go to the
// folder the game runs in (run/ for ./play.sh). Pure: the setting in, the
// folder out; whether it exists is for the writer to find.
#pragma once

#include <string>

// The environment variable the launcher sets.
constexpr const char* PictureFolderVariable = "BLOCKWELL_PICTURES";

// The folder the setting names, without a trailing "/"; "" for the current
// folder when it is unset or empty. A setting that is not an absolute path,
// holds a control character, or is too long for a picture's path is refused:
// false, with why in a few words, and folder "".
bool PictureFolderFromSetting(const char* setting, std::string& folder, std::string& why);

// The path of picture number n in folder ("" the current folder):
// blockwell-0000.png .. blockwell-9999.png.
constexpr int LastPictureNumber = 9999;
std::string PicturePath(const std::string& folder, int n);
