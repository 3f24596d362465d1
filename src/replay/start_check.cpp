#include "replay/start_check.h"

#include <cstdio>
#include <type_traits>

#include "frontend/menu.h"
#include "frontend/title.h"
#include "platform/machine.h"
#include "replay/replay_state.h"
#include "replay/start_access.h"

namespace {

// ---- The free and carried values, each in its range ------------------------------

bool InRange(const char* name, long long v, StartRule rule, long long lowest, long long highest, char* why,
             size_t room) {
  bool ok = v >= lowest && v <= highest;
  const char* more = "";
  if (rule == StartRule::Fours) {
    ok = ok && v % 4 == 0;
    more = " in steps of 4";
  } else if (rule == StartRule::Tens) {
    ok = ok && v % 10 == 0;
    more = " in steps of 10";
  } else if (rule == StartRule::RowOrNone) {
    ok = ok || v == NoMarkerRow;
    more = " or 100";
  }
  if (!ok) std::snprintf(why, room, "%s is %lld, a game's is %lld to %lld%s", name, v, lowest, highest, more);
  return ok;
}

// The walls and the floor are all 0 in a run's first game and all 1 in
// every later one; the cells around them never take anything but 0 or 1.
bool WallsAreAGames(const StartWell& cells, char* why, size_t room) {
  for (int c = 0; c <= 12; ++c)
    for (int r = 0; r <= 20; ++r)
      if (cells[c][r] > 1) {
        std::snprintf(why, room, "Playfield column %d row %d is %d, a game's is 0 or 1", c, r, cells[c][r]);
        return false;
      }
  const uint8_t wall = cells[0][1];
  auto same = [&](int c, int r) {
    if (cells[c][r] == wall) return true;
    std::snprintf(why, room, "Playfield column %d row %d is %d, a game's walls are all 0 or all 1", c, r, cells[c][r]);
    return false;
  };
  for (int c = 1; c <= 10; ++c)
    if (!same(c, 19)) return false;
  for (int r = 1; r <= 20; ++r)
    if (!same(0, r) || !same(11, r) || !same(12, r)) return false;
  return true;
}

// Past what the menu writes, the number text holds what the game's numbers
// left (digits, a sign, the fixed widths' colons), and nothing beyond the
// longest of them.
bool NumberTextIsAGames(const StartNumberText& text, char* why, size_t room) {
  for (int i = 3; i < 256; ++i) {
    const uint8_t b = text[i];
    const bool ok = i <= NumberTextWritten ? b == 0 || (b >= '0' && b <= '9') || b == '-' || b == ':' : b == 0;
    if (!ok) {
      std::snprintf(why, room, "NumberText byte %d is %d, a game's is %s", i, b,
                    i <= NumberTextWritten ? "a digit, '-', ':' or 0" : "0");
      return false;
    }
  }
  return true;
}

// The colours the game turns stand as the machine's default turned some
// steps on (CyclePalette moves each one entry up).
bool TurnedColoursAreAGames(const StartPalette& p, char* why, size_t room) {
  constexpr int n = TurnedColoursLast - TurnedColoursFirst + 1;
  for (int turn = 0; turn < n; ++turn) {
    bool all = true;
    for (int j = 0; j < n && all; ++j)
      for (int k = 0; k < 3; ++k)
        all = all && p[TurnedColoursFirst + (j + turn) % n][k] == DefaultVgaPalette[TurnedColoursFirst + j][k];
    if (all) return true;
  }
  std::snprintf(why, room, "Palette entries %d to %d are no turn of the game's colours", TurnedColoursFirst,
                TurnedColoursLast);
  return false;
}

// Only numbers have a range; the tables are checked below.
template <class T>
bool FieldInRange(const char* name, const T& v, StartClass c, StartRule rule, long long lowest, long long highest,
                  char* why, size_t room) {
  if constexpr (std::is_integral_v<T>) {
    if (c == StartClass::Free || c == StartClass::Carried)
      return InRange(name, (long long)v, rule, lowest, highest, why, room);
  }
  return true;
}

bool FreeAndCarriedInRange(const ReplayStart& s, char* why, size_t room) {
#define REPLAY_RANGE_FIELD(Name, Type, Game, Class, Rule, Lowest, Highest) \
  if (!FieldInRange(#Name, s.Name, StartClass::Class, StartRule::Rule, Lowest, Highest, why, room)) return false;
  REPLAY_START_FIELDS(REPLAY_RANGE_FIELD)
#undef REPLAY_RANGE_FIELD
  return WallsAreAGames(s.Playfield, why, room) && NumberTextIsAGames(s.NumberText, why, room) &&
         TurnedColoursAreAGames(s.Palette, why, room);
}

// ---- The start path, from the file's free and carried values ----------------------

// A value no start path leaves, in every fixed field: what the path does not
// set then shows as a difference, never as the file's own value passed on.
template <class T>
void Poison(T& v) {
  std::memset(&v, 0xa5, sizeof v);
}
void Poison(GameSeedTag) {}
void Poison(GameClockTag) {}
void Poison(GamePaletteTag) {}

void RunStartPath(const ReplayStart& file) {
  PutReplayStart(file);
#define REPLAY_POISON_FIELD(Name, Type, Game, Class, ...) \
  if (StartClass::Class == StartClass::Fixed) Poison(Game);
  REPLAY_START_FIELDS(REPLAY_POISON_FIELD)
#undef REPLAY_POISON_FIELD
  for (int c = 1; c <= 10; ++c)
    for (int r = 0; r <= 18; ++r) Playfield[c][r] = 0xa5;
  for (int i = 0; i <= 2; ++i) NumberText[i] = 0xa5;
  // The palette as a run leaves it for the menu: the machine's own, what
  // the title leaves, and the turned colours where the file has them.
  PutValue(GamePalette, DefaultVgaPalette);
  TitleColoursAtOnce();
  for (int i = TurnedColoursFirst; i <= TurnedColoursLast; ++i)
    SetPaletteColor(uint8_t(i), file.Palette[i][0], file.Palette[i][1], file.Palette[i][2]);
  LeaveMenuAsStartDoes();
}

// ---- Field by field ----------------------------------------------------------------

template <class T>
requires std::is_integral_v<T>
bool Same(const char* name, const T& game, const T& file, char* why, size_t room) {
  if (game == file) return true;
  std::snprintf(why, room, "%s is %lld, a game starts at %lld", name, (long long)file, (long long)game);
  return false;
}
bool Same(const char* name, const ClockReading& game, const ClockReading& file, char* why, size_t room) {
  if (game.Hours == file.Hours && game.Minutes == file.Minutes && game.Seconds == file.Seconds &&
      game.Hundredths == file.Hundredths)
    return true;
  std::snprintf(why, room, "%s is %02d:%02d:%02d.%02d, a game starts at its first reading, %02d:%02d:%02d.%02d", name,
                file.Hours, file.Minutes, file.Seconds, file.Hundredths, game.Hours, game.Minutes, game.Seconds,
                game.Hundredths);
  return false;
}
bool Same(const char* name, const StartPieceCounts& game, const StartPieceCounts& file, char* why, size_t room) {
  for (int k = 0; k < 7; ++k)
    if (game[k] != file[k]) {
      std::snprintf(why, room, "%s kind %d is %d, a game starts with %d", name, k, file[k], game[k]);
      return false;
    }
  return true;
}
bool Same(const char* name, const StartWell& game, const StartWell& file, char* why, size_t room) {
  for (int c = 0; c <= 12; ++c)
    for (int r = 0; r <= 20; ++r)
      if (game[c][r] != file[c][r]) {
        std::snprintf(why, room, "%s column %d row %d is %d, a game starts with %d", name, c, r, file[c][r],
                      game[c][r]);
        return false;
      }
  return true;
}
bool Same(const char* name, const StartNumberText& game, const StartNumberText& file, char* why, size_t room) {
  for (int i = 0; i < 256; ++i)
    if (game[i] != file[i]) {
      std::snprintf(why, room, "%s byte %d is %d, a game starts with %d", name, i, file[i], game[i]);
      return false;
    }
  return true;
}
bool Same(const char* name, const StartPalette& game, const StartPalette& file, char* why, size_t room) {
  for (int i = 0; i < 256; ++i)
    if (game[i][0] != file[i][0] || game[i][1] != file[i][1] || game[i][2] != file[i][2]) {
      std::snprintf(why, room, "%s entry %d is %d %d %d, a game starts with %d %d %d", name, i, file[i][0], file[i][1],
                    file[i][2], game[i][0], game[i][1], game[i][2]);
      return false;
    }
  return true;
}

}  // namespace

bool CheckReplayStart(const Replay& replay, char* why, size_t room) {
  if (room) why[0] = 0;
  const ReplayStart& file = replay.Start;
  if (!FreeAndCarriedInRange(file, why, room)) return false;
  // The game's reseed reads the clock, and that reading is its first event.
  if (replay.EventCount == 0 || replay.Events[0].Kind != InputClock || replay.Events[0].Pass != 0) {
    std::snprintf(why, room, "its first event is not the clock reading of its start");
    return false;
  }
  RunStartPath(file);
  ReplayStart game;
  TakeReplayStart(game);
  game.Clock = replay.Events[0].Clock;
#define REPLAY_SAME_FIELD(Name, ...) \
  if (!Same(#Name, game.Name, file.Name, why, room)) return false;
  REPLAY_START_FIELDS(REPLAY_SAME_FIELD)
#undef REPLAY_SAME_FIELD
  return true;
}

namespace {

constexpr long long DayHundredths = 24LL * 60 * 60 * 100;
constexpr long long MicrosPerPass = 55;
// A reading is taken at a tick once its second has changed, so it can lag
// the moment by some ticks; and a machine's passes run a little fast or
// slow against its time of day. Far less than any slowed clock could hide.
constexpr long long SlackHundredths = 50;
constexpr long long PercentOfPasses = 90;

long long Hundredths(const ClockReading& c) {
  return ((c.Hours * 60LL + c.Minutes) * 60 + c.Seconds) * 100 + c.Hundredths;
}

}  // namespace

bool CheckReplayClock(const Replay& replay, char* why, size_t room) {
  if (room) why[0] = 0;
  bool have = false;
  long long last = 0, elapsed = 0, heldMs = 0;
  for (uint32_t i = 0; i < replay.EventCount; ++i) {
    const InputEvent& e = replay.Events[i];
    if (e.Kind == InputHeld) heldMs += e.HeldMs;
    if (e.Kind != InputClock) continue;
    const ClockReading& c = e.Clock;
    if (c.Hours > 23 || c.Minutes > 59 || c.Seconds > 59 || c.Hundredths > 99) {
      std::snprintf(why, room, "not a game's clock: a reading of %d:%02d:%02d.%02d at pass %lu", c.Hours, c.Minutes,
                    c.Seconds, c.Hundredths, (unsigned long)e.Pass);
      return false;
    }
    const long long now = Hundredths(c);
    if (have) {
      // Past midnight the time of day starts again; a hold of a day or more
      // brings the same reading back.
      long long step = (now - last + DayHundredths) % DayHundredths;
      step += heldMs / (DayHundredths * 10) * DayHundredths;
      elapsed += step;
    }
    have = true;
    last = now;
    heldMs = 0;
    const long long passTime = (long long)e.Pass * MicrosPerPass / 10000;
    if ((elapsed + SlackHundredths) * 100 < passTime * PercentOfPasses) {
      std::snprintf(why, room, "not a game's clock: %lld s by its clock for %lld s of passes, at pass %lu",
                    elapsed / 100, passTime / 100, (unsigned long)e.Pass);
      return false;
    }
  }
  return true;
}
