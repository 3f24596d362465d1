/*
 * Checks the folder setting as text alone and builds numbered picture paths from the result; an
 * empty folder string passes from one to the other as the current folder.
 */
#include "platform/picture_folder.h"

#include <cstdio>
#include <cstring>

namespace {

// Room for "/blockwell-NNNN.png" within the usual PATH_MAX of 4096.
constexpr size_t LongestFolder = 4000;

}  // namespace

bool PictureFolderFromSetting(const char* setting, std::string& folder, std::string& why) {
  folder.clear();
  why.clear();
  if (!setting || !*setting) return true;
  const size_t length = std::strlen(setting);
  if (setting[0] != '/') {
    why = "not an absolute path";
    return false;
  }
  if (length > LongestFolder) {
    why = "too long";
    return false;
  }
  // The unsigned cast matters: bytes from 128 up, as in UTF-8 names, would be negative in a signed
  // char and refused as below 32.
  for (size_t i = 0; i < length; ++i) {
    const unsigned char c = static_cast<unsigned char>(setting[i]);
    if (c < 32 || c == 127) {
      why = "a path with a control character in it";
      return false;
    }
  }
  folder.assign(setting, length);
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return true;
}

std::string PicturePath(const std::string& folder, int n) {
  char name[32];
  // Numbers out of range are clamped, so the name keeps four digits: -3 gives 0000, 12000 gives
  // 9999.
  std::snprintf(name, sizeof name, "blockwell-%04d.png", n < 0 ? 0 : n > LastPictureNumber ? LastPictureNumber : n);
  if (folder.empty()) return name;
  std::string path = folder;
  if (path != "/") path += '/';
  path += name;
  return path;
}
