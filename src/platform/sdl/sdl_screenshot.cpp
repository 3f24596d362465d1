#include "platform/sdl/sdl_screenshot.h"

#include <SDL.h>

#include <cstdio>

#include "platform/platform.h"

namespace {

bool Exists(const char* name) {
  SDL_RWops* file = SDL_RWFromFile(name, "rb");
  if (!file) return false;
  SDL_RWclose(file);
  return true;
}

}  // namespace

void WriteScreenshot() {
  char name[32];
  for (int n = 0; n <= 9999; ++n) {
    std::snprintf(name, sizeof name, "blockwell-%04d.png", n);
    if (Exists(name)) continue;
    if (!WriteScreenPng(name)) std::fprintf(stderr, "blockwell: cannot write %s\n", name);
    return;
  }
  std::fprintf(stderr, "blockwell: no free screenshot name left\n");
}
