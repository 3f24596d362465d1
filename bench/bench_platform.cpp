// Measures the real platform on a real window: the cost of a present, the
// accuracy of the waits, the length of the animations and the game's pace.
// Prints "name value" lines (milliseconds unless named otherwise) for
// bench/run.sh to put beside their targets.
//
// Usage: blockwell-bench-platform present|waits|animations|pace
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <sys/resource.h>
#include <vector>

#include "display/backgrounds.h"
#include "display/text.h"
#include "frontend/game_over.h"
#include "frontend/title.h"
#include "game/counters.h"
#include "game/game_screen.h"
#include "game/items.h"
#include "game/landing.h"
#include "game/playfield.h"
#include "platform/machine.h"
#include "platform/platform.h"
#include "platform/sdl/sdl_clock.h"
#include "platform/sdl/sdl_picture.h"
#include "platform/sdl/sdl_process.h"

#include <SDL.h>

namespace {

double NowMs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return double(t.tv_sec) * 1000.0 + double(t.tv_nsec) / 1e6;
}

double CpuMs() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1000.0 +
         double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1000.0;
}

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
// a frame: a present returns once its picture is sent, and the X server
// draws it in the time between. How long that drawing takes is measured
// too, by waiting for it after each present.
void FillWhole(int n) {
  for (int i = 0; i < ScreenBytes; ++i) Framebuffer[i] = uint8_t(i + n * 7 + i / ScreenWidth);
}

void FillPiece(int n) {
  // A 10 x 20 piece moving one pixel column each time.
  int x0 = 101 + n % 80;
  for (int y = 40; y < 60; ++y)
    for (int x = 101; x < 201; ++x) Framebuffer[y * ScreenWidth + x] = uint8_t(x >= x0 && x < x0 + 10 ? 40 : 0);
}

// Times Count presents after a few that fill the caches; with paced, one a
// frame; with drawn, each until the server has drawn it. The processor time
// of ours per present goes to cpuMean.
std::vector<double> TimePresents(void (*fill)(int), bool paced, bool, double* cpuMean) {
  const int Count = 2000, Warm = 20;
  std::vector<double> times;
  double c0 = 0;
  int64_t next = ClockMicros();
  for (int n = 0; n < Count + Warm; ++n) {
    if (n == Warm) c0 = CpuMs();
    fill(n);
    double t0 = NowMs();
    PresentPicture(ClockMicros());
    double t1 = NowMs();
    if (n >= Warm) times.push_back(t1 - t0);
    if (paced) {
      next += FrameMicros;
      const int64_t now = ClockMicros();
      if (next > now) ClockSleepUntil(next);
    }
  }
  if (cpuMean) *cpuMean = (CpuMs() - c0) / Count;
  return times;
}

void BenchPresents() {
  double cpu = 0;
  std::vector<double> whole = TimePresents(FillWhole, true, false, &cpu);
  Report("present_whole_mean", Mean(whole));
  Report("present_whole_p99", Percentile(whole, 99));
  // With the filling of the framebuffer, a small part of it.
  Report("present_whole_cpu_mean", cpu);
  std::vector<double> drawn = TimePresents(FillWhole, false, true, nullptr);
  Report("present_whole_drawn_mean", Mean(drawn));
  Report("present_whole_drawn_p99", Percentile(drawn, 99));
  std::vector<double> piece = TimePresents(FillPiece, true, false, nullptr);
  Report("present_piece_mean", Mean(piece));
  Report("present_piece_p99", Percentile(piece, 99));
}

void BenchWaits() {
  const int Lengths[] = {1, 2, 5, 22, 45};
  for (int ms : Lengths) {
    std::vector<double> over;
    for (int n = 0; n < 200; ++n) {
      // Something to show, so a present happens inside the wait as in the game.
      Framebuffer[n] = uint8_t(n);
      double t0 = NowMs();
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

// The state a game starts from, as the options menu leaves it at level 0.
void SetUpGame() {
  std::memset(Playfield, 0, sizeof Playfield);
  for (int16_t& n : PieceCounts) n = 0;
  LoseShown = 0;
  GameOver = 0;
  Score = 0;
  LinesCleared = 0;
  Level = 0;
  BlockStyle = 11;
  TileStyle = BlockStyle;
  SavedTileStyle = BlockStyle;
  SpeedSetting = 30;
  FallDelay = 15;
  LevelTime = {5, 0};
  PlayTime = {0, 0};
  ShownSpecial = 0;
  SpecialMarker = {0, NoMarkerRow};
  NextPiece = KindSquare;
  BackgroundStyle = 2;
  FallingPiece = {0, 1, 0, 0};
  LoadPieceOffsets();
}

void BenchAnimations() {
  SetUpGame();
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
  double t0 = NowMs(), c0 = CpuMs();
  for (int tick = 0; tick < 100; ++tick)
    for (int pass = 0; pass < 1000; ++pass) {
      KeyWaiting();
      PaceGamePass();
    }
  double wall = NowMs() - t0;
  Report("pace_100_ticks", wall);
  Report("pace_cpu_percent", (CpuMs() - c0) / wall * 100.0);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s present|waits|animations|pace\n", argv[0]);
    return 2;
  }
  StartPlatform();
  SetVideoMode(GraphicsMode);
  if (!PictureOpen()) return 1;
  // Let the window come up before anything is timed.
  WaitMilliseconds(300);
  if (std::strcmp(argv[1], "present") == 0)
    BenchPresents();
  else if (std::strcmp(argv[1], "waits") == 0)
    BenchWaits();
  else if (std::strcmp(argv[1], "animations") == 0)
    BenchAnimations();
  else if (std::strcmp(argv[1], "pace") == 0)
    BenchPace();
  else
    return 2;
  std::fflush(stdout);
  ClosePicture();
  return 0;
}
