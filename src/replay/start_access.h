// How each field of a replay's start is read from the game and put back:
// a variable of the game is copied; the generator's state, the clock
// reading and the palette are behind calls of their own. For the code that
// expands REPLAY_START_FIELDS over the game (replay_state.cpp,
// start_check.cpp) only.
#pragma once

#include <cstring>

#include "display/backgrounds.h"
#include "display/text.h"
#include "frontend/game_over.h"
#include "game/counters.h"
#include "game/game_loop.h"
#include "game/items.h"
#include "game/landing.h"
#include "game/playfield.h"
#include "platform/platform.h"
#include "replay/replay_start.h"

struct GameSeedTag {};
struct GameClockTag {};
struct GamePaletteTag {};
inline constexpr GameSeedTag GameSeed{};
inline constexpr GameClockTag GameClock{};
inline constexpr GamePaletteTag GamePalette{};

template <class T>
void TakeValue(T& to, const T& from) {
  std::memcpy(&to, &from, sizeof to);
}
inline void TakeValue(uint32_t& to, GameSeedTag) { to = RandomState(); }
inline void TakeValue(ClockReading& to, GameClockTag) { to = ReadClock(); }
inline void TakeValue(StartPalette& to, GamePaletteTag) {
  for (int i = 0; i < 256; ++i) GetPaletteColor(uint8_t(i), to[i][0], to[i][1], to[i][2]);
}

template <class T>
void PutValue(T& to, const T& from) {
  std::memcpy(&to, &from, sizeof to);
}
inline void PutValue(GameSeedTag, const uint32_t& seed) { SetRandomSeed(seed); }
// The clock is an input: a replay played back gives its readings.
inline void PutValue(GameClockTag, const ClockReading&) {}
inline void PutValue(GamePaletteTag, const StartPalette& p) {
  for (int i = 0; i < 256; ++i) SetPaletteColor(uint8_t(i), p[i][0], p[i][1], p[i][2]);
}
