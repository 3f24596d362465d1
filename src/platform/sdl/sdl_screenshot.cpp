#include "platform/sdl/sdl_screenshot.h"

#include <SDL.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/picture_folder.h"
#include "platform/screen_png.h"

namespace {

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
  // The first free number. Whatever stands at a name (a FIFO or a folder
  // included) takes it: nothing is opened to find out, and the name is
  // given only where nothing is, so another copy's picture of the same
  // moment is never replaced.
  for (int n = 0; n <= LastPictureNumber; ++n) {
    const std::string path = PicturePath(folder, n);
    std::error_code unknown;
    const auto there = std::filesystem::symlink_status(path, unknown).type();
    // Where it cannot be told, the write tries and says why.
    if (there != std::filesystem::file_type::not_found && there != std::filesystem::file_type::none) continue;
    std::string why;
    const FileWrite written = WriteScreenPngFile(path.c_str(), false, why);
    if (written == FileWrite::Exists) continue;
    if (written == FileWrite::Written)
      std::printf("blockwell: picture written to %s\n", FullPath(path).c_str());
    else
      std::fprintf(stderr, "blockwell: cannot write %s: %s\n", FullPath(path).c_str(), why.c_str());
    std::fflush(stdout);
    return;
  }
  std::fprintf(stderr, "blockwell: no free picture name left in %s\n", folder.empty() ? "." : folder.c_str());
}
