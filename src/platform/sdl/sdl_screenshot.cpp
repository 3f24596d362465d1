#include "platform/sdl/sdl_screenshot.h"

#include <SDL.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/picture_folder.h"
#include "platform/platform.h"

namespace {

bool Exists(const char* name) {
  SDL_RWops* file = SDL_RWFromFile(name, "rb");
  if (!file) return false;
  SDL_RWclose(file);
  return true;
}

// The folder the launcher named, or the current one. A setting that cannot
// be taken is said once a picture, and the picture still comes.
std::string Folder() {
  std::string folder, why;
  if (!PictureFolderFromSetting(SDL_getenv(PictureFolderVariable), folder, why))
    std::fprintf(stderr, "blockwell: %s is %s; the picture goes to the current folder\n", PictureFolderVariable,
                 why.c_str());
  return folder;
}

// The path as the player can find it again, from any folder.
std::string FullPath(const std::string& path) {
  std::error_code failed;
  const std::filesystem::path full = std::filesystem::absolute(path, failed);
  return failed ? path : full.string();
}

}  // namespace

void WriteScreenshot() {
  const std::string folder = Folder();
  // The launcher names the folder; it is made when the first picture needs it.
  std::error_code failed;
  if (!folder.empty() && !std::filesystem::is_directory(folder, failed)) {
    std::filesystem::create_directories(folder, failed);
    if (failed) {
      std::fprintf(stderr, "blockwell: cannot make the pictures folder %s: %s\n", folder.c_str(),
                   failed.message().c_str());
      return;
    }
  }
  for (int n = 0; n <= LastPictureNumber; ++n) {
    const std::string path = PicturePath(folder, n);
    if (Exists(path.c_str())) continue;
    errno = 0;
    if (WriteScreenPng(path.c_str())) {
      std::printf("blockwell: picture written to %s\n", FullPath(path).c_str());
    } else {
      const int why = errno;
      std::fprintf(stderr, "blockwell: cannot write %s: %s\n", FullPath(path).c_str(),
                   why ? std::strerror(why) : "the picture could not be written whole");
    }
    std::fflush(stdout);
    return;
  }
  std::fprintf(stderr, "blockwell: no free picture name left in %s\n", folder.empty() ? "." : folder.c_str());
}
