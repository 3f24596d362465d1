// When the real platform holds the game: the window's focus and minimised
// state as SDL tells them, without a window.
#include <gtest/gtest.h>

#include <SDL.h>

#include "platform/sdl/sdl_inactive.h"
#include "platform/wait_loop.h"

namespace {

void Tell(SDL_WindowEventID what, int64_t at) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = Uint8(what);
  HandleInactiveEvent(e, at);
}

TEST(SdlInactive, AWindowIsHeldOnlyOnceItHadTheFocusAndWhileItIsAway) {
  SetPauseWhenInactive(true);
  const int64_t base = HeldMicros(0);  // the suite runs in one process: what earlier tests left
  // Shown without ever getting the focus (no window manager): never held.
  Tell(SDL_WINDOWEVENT_SHOWN, 1000);
  Tell(SDL_WINDOWEVENT_FOCUS_LOST, 2000);
  EXPECT_FALSE(GameHeld());
  EXPECT_EQ(GameMicrosAt(5000), 5000 - base);

  const struct {
    SDL_WindowEventID What;
    int64_t At;
    bool Held;
  } steps[] = {
      {SDL_WINDOWEVENT_FOCUS_GAINED, 10000, false}, {SDL_WINDOWEVENT_FOCUS_LOST, 20000, true},
      {SDL_WINDOWEVENT_FOCUS_GAINED, 30000, false}, {SDL_WINDOWEVENT_MINIMIZED, 40000, true},
      {SDL_WINDOWEVENT_FOCUS_LOST, 41000, true},    {SDL_WINDOWEVENT_RESTORED, 50000, true},
      {SDL_WINDOWEVENT_FOCUS_GAINED, 60000, false},
  };
  for (const auto& s : steps) {
    Tell(s.What, s.At);
    EXPECT_EQ(GameHeld(), s.Held) << "after event " << int(s.What) << " at " << s.At;
  }
  // Held from 20000 to 30000 and from 40000 to 60000.
  EXPECT_EQ(HeldMicros(70000) - base, 30000);
  EXPECT_EQ(GameMicrosAt(70000), 40000 - base);
}

TEST(SdlInactive, WithoutPauseWhenInactiveNothingIsHeld) {
  SetPauseWhenInactive(false);
  const int64_t base = HeldMicros(100000);
  Tell(SDL_WINDOWEVENT_FOCUS_GAINED, 100000);
  Tell(SDL_WINDOWEVENT_MINIMIZED, 110000);
  Tell(SDL_WINDOWEVENT_FOCUS_LOST, 110000);
  EXPECT_FALSE(GameHeld());
  EXPECT_EQ(HeldMicros(200000), base);
  Tell(SDL_WINDOWEVENT_RESTORED, 210000);
  Tell(SDL_WINDOWEVENT_FOCUS_GAINED, 210000);
  SetPauseWhenInactive(true);
}

}  // namespace
