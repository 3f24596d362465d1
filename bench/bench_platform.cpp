// Measures the real platform on a real window: the cost of a present, the
// accuracy of the waits, the length of the animations and the game's pace.
// Prints "name value" lines (milliseconds unless named otherwise) for
// bench/run.sh to put beside their targets. The picture path is the one the
// machine chooses, or BLOCKWELL_PICTURE's; it is printed as "path NAME".
//
// Usage: blockwell-bench-platform present-whole|present-piece|present-turn|waits|animations|pace|controller
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <vector>

#include <SDL.h>

#include "../tests/fixtures/game/level_zero.h"
#include "game_passes.h"
#include "display/palette.h"
#include "frontend/title.h"
#include "platform/machine.h"
#include "platform/platform.h"
#include "platform/sdl/sdl_clock.h"
#include "platform/backend.h"
#include "platform/presents.h"
#include "platform/sdl/sdl_picture.h"
#include "platform/sdl/sdl_process.h"

namespace {

double NowMs() { return double(SteadyMicros()) / 1000.0; }

// The processor time of this process, user and system, in ms.
double CpuMs() { return double(std::clock()) * 1000.0 / CLOCKS_PER_SEC; }

double Percentile(std::vector<double> v, double p) {
  std::sort(v.begin(), v.end());
  size_t i = size_t(p / 100.0 * double(v.size() - 1) + 0.5);
  return v[std::min(i, v.size() - 1)];
}

double Mean(const std::vector<double>& v) {
  double s = 0;
  for (double x : v) s += x;
  return s / double(v.size());
}

void Report(const char* name, double value) { std::printf("%s %.4f\n", name, value); }

// Each present shows a picture that differs from the last one. Two kinds:
// every pixel changes (the worst case, as a palette turn over the whole
// background), or only a piece's worth of rows (the usual case in a game).
// They come a VGA frame apart, as in the game, which presents at most once
// a frame.
void FillWhole(int n) {
  for (int i = 0; i < ScreenBytes; ++i) Framebuffer[i] = uint8_t(i + n * 7 + i / ScreenWidth);
}

void FillPiece(int n) {
  // A 10 x 20 piece moving one pixel column each time.
  int x0 = 101 + n % 80;
  for (int y = 40; y < 60; ++y)
    for (int x = 101; x < 201; ++x) Framebuffer[y * ScreenWidth + x] = uint8_t(x >= x0 && x < x0 + 10 ? 40 : 0);
}

// The game screen at level 0, its background's colours turned once a
// present: what a game waiting for keys shows on every timer tick.
void TurnColours(int) { CyclePalette(); }

void DrawLevelZeroScreen() {
  SetUpLevelZeroGame();
  DrawGameScreen();
  PresentPicture(ClockMicros());
}

// Times Count presents a frame apart, after a few that fill the caches.
void BenchPresents(const char* name, void (*fill)(int)) {
  const int Count = 2000, Warm = 20;
  std::vector<double> times;
  double c0 = 0;
  int64_t next = ClockMicros();
  for (int n = 0; n < Count + Warm; ++n) {
    if (n == Warm) c0 = CpuMs();
    fill(n);
    const double t0 = NowMs();
    PresentPicture(ClockMicros());
    if (n >= Warm) times.push_back(NowMs() - t0);
    next += FrameMicros;
    if (next > ClockMicros()) ClockSleepUntil(next);
  }
  char key[64];
  std::snprintf(key, sizeof key, "%s_mean", name);
  Report(key, Mean(times));
  std::snprintf(key, sizeof key, "%s_p99", name);
  Report(key, Percentile(times, 99));
  // With the filling of the framebuffer, a small part of it.
  std::snprintf(key, sizeof key, "%s_cpu_mean", name);
  Report(key, (CpuMs() - c0) / Count);
  std::snprintf(key, sizeof key, "%s_count", name);
  Report(key, Count + Warm);
}

void BenchWaits() {
  const int Lengths[] = {1, 2, 5, 22, 45};
  for (int ms : Lengths) {
    std::vector<double> over;
    for (int n = 0; n < 200; ++n) {
      // Something to show, so a present happens inside the wait as in the game.
      Framebuffer[n] = uint8_t(n);
      const double t0 = NowMs();
      WaitMilliseconds(ms);
      over.push_back(NowMs() - t0 - ms);
    }
    char name[64];
    std::snprintf(name, sizeof name, "wait%d_p99_over", ms);
    Report(name, Percentile(over, 99));
    std::snprintf(name, sizeof name, "wait%d_min_over", ms);
    Report(name, *std::min_element(over.begin(), over.end()));
    std::snprintf(name, sizeof name, "wait%d_max_over", ms);
    Report(name, *std::max_element(over.begin(), over.end()));
  }
}

void BenchAnimations() {
  SetUpLevelZeroGame();
  NextPiece = KindSquare;
  double t0 = NowMs();
  DrawGameScreen();
  Report("game_screen_opening", NowMs() - t0);

  // A top-out: the square's entry cell is taken, and the game has already
  // been lost once, so only the fill runs.
  for (int c = 1; c <= 10; ++c) Playfield[c][19] = 1;
  for (int r = 1; r <= 20; ++r) Playfield[0][r] = Playfield[11][r] = Playfield[12][r] = 1;
  Playfield[6][1] = 1;
  LoseShown = 1;
  NextPiece = KindSquare;
  FallingPiece = {KindT, 1, 0, 170};
  LoadPieceOffsets();
  DrawPiece();
  ErasePiece();
  t0 = NowMs();
  FallStep();
  Report("top_out_fill", NowMs() - t0);
  DrawPiece();

  // The title with a key already waiting: the first sweep runs whole.
  std::memset(Framebuffer, 0, sizeof Framebuffer);
  PushBiosKey(' ', 57);
  t0 = NowMs();
  ShowTitle();
  PulseTitle();
  Report("title_first_sweep", NowMs() - t0);
}

void BenchPace() {
  PaceGamePass();  // the pace starts from here
  const double t0 = NowMs(), c0 = CpuMs();
  RunGamePasses(100, [] { return true; });
  const double wall = NowMs() - t0;
  Report("pace_100_ticks", wall);
  Report("pace_cpu_percent", (CpuMs() - c0) / wall * 100.0);
}

// The processor time of waiting as the title and the menu do (waits of
// 50 ms) and as a game does (paced passes), 5 s each, without a game
// controller and then with one plugged in (SDL's virtual controller): a
// controller's buttons cannot wake SDL's wait for events.
void BenchController() {
  auto span = [](const char* name, bool game) {
    const double t0 = NowMs(), c0 = CpuMs();
    if (game) {
      PaceGamePass();
      RunGamePasses(0, [&] { return NowMs() - t0 < 5000; });
    } else {
      while (NowMs() - t0 < 5000) WaitMilliseconds(50);
    }
    Report(name, (CpuMs() - c0) / (NowMs() - t0) * 100.0);
  };
  span("no_controller_waits_cpu_percent", false);
  span("no_controller_game_cpu_percent", true);
  SDL_VirtualJoystickDesc desc{};
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  desc.naxes = SDL_CONTROLLER_AXIS_MAX;
  desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  desc.name = "blockwell bench pad";
  const int index = SDL_JoystickAttachVirtualEx(&desc);
  if (index < 0) return;
  WaitMilliseconds(300);  // the pump opens it
  span("controller_waits_cpu_percent", false);
  span("controller_game_cpu_percent", true);
  SDL_JoystickDetachVirtual(index);
}

}  // namespace

int main(int argc, char** argv) {
  const char* part = argc == 2 ? argv[1] : "";
  const bool known = std::strcmp(part, "present-whole") == 0 || std::strcmp(part, "present-piece") == 0 ||
                     std::strcmp(part, "present-turn") == 0 || std::strcmp(part, "waits") == 0 ||
                     std::strcmp(part, "animations") == 0 || std::strcmp(part, "pace") == 0 ||
                     std::strcmp(part, "controller") == 0;
  if (!known) {
    std::fprintf(stderr, "usage: %s present-whole|present-piece|present-turn|waits|animations|pace|controller\n",
                 argv[0]);
    return 2;
  }
  StartPlatform();
  SetVideoMode(GraphicsMode);
  if (!PictureOpen()) return 1;
  std::printf("path %s\n", PicturePath());
  // Let the window come up before anything is timed.
  WaitMilliseconds(300);
  if (std::strcmp(part, "present-whole") == 0)
    BenchPresents("present_whole", FillWhole);
  else if (std::strcmp(part, "present-piece") == 0)
    BenchPresents("present_piece", FillPiece);
  else if (std::strcmp(part, "present-turn") == 0) {
    DrawLevelZeroScreen();
    BenchPresents("present_turn", TurnColours);
  } else if (std::strcmp(part, "waits") == 0)
    BenchWaits();
  else if (std::strcmp(part, "animations") == 0)
    BenchAnimations();
  else if (std::strcmp(part, "controller") == 0)
    BenchController();
  else
    BenchPace();
  std::fflush(stdout);
  ClosePicture();
  return 0;
}
