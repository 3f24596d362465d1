// A replay's start: every field the game holds when its game screen
// reseeds, listed once. The struct, the file's walk, taking the start from
// the game, putting it back and the check that a start is one a game can
// begin from are all made from this one list, so that none of them can
// leave a field out or give it another width.
#pragma once

#include <cstdint>

#include "platform/platform.h"

// Where a field's value comes from, for the check of a start:
//   Free     the player's or the machine's choice, any value in its range;
//   Fixed    what the game's start path makes of the free ones, and nothing
//            else: a start with another value is none a game begins from;
//   Carried  left by the game before (zero or the start-up value in a run's
//            first game): in its range, and otherwise the game's own;
//   Mixed    a table whose cells are some fixed, some carried (the well and
//            its walls, the number text, the palette).
enum class StartClass : uint8_t { Free, Fixed, Carried, Mixed };
// What a free or carried value may be beside its range.
enum class StartRule : uint8_t { Range, Fours, Tens, RowOrNone };

using StartPieceCounts = int16_t[7];
using StartWell = uint8_t[13][21];
using StartNumberText = uint8_t[256];
using StartPalette = uint8_t[256][3];

// FIELD(Name, Type, the game's own variable, class, rule, lowest, highest), in
// the file's order. Names are those of docs/replay-format.md.
// clang-format off
#define REPLAY_START_FIELDS(FIELD)                                                          \
  FIELD(Seed,             uint32_t,       GameSeed,              Free,    Range, 0, 0xffffffff) \
  FIELD(Clock,            ClockReading,   GameClock,             Fixed,   Range, 0, 0)     \
  FIELD(BlockStyle,       int16_t,        BlockStyle,            Free,    Range, 0, 21)    \
  FIELD(TileStyle,        int16_t,        TileStyle,             Fixed,   Range, 0, 0)     \
  FIELD(SavedTileStyle,   int16_t,        SavedTileStyle,        Carried, Range, 0, 21)    \
  FIELD(BackgroundStyle,  int16_t,        BackgroundStyle,       Free,    Range, 0, 30)    \
  FIELD(ColourOffset,     int16_t,        ColourOffset,          Carried, Fours, 0, 32764) \
  FIELD(Level,            int16_t,        Level,                 Free,    Range, 0, 14)    \
  FIELD(SpeedSetting,     int16_t,        SpeedSetting,          Fixed,   Range, 0, 0)     \
  FIELD(FallDelay,        int16_t,        FallDelay,             Fixed,   Range, 0, 0)     \
  FIELD(Score,            int32_t,        Score,                 Fixed,   Range, 0, 0)     \
  FIELD(LinesCleared,     int16_t,        LinesCleared,          Fixed,   Range, 0, 0)     \
  FIELD(PlayMinutes,      int16_t,        PlayTime.Minutes,      Fixed,   Range, 0, 0)     \
  FIELD(PlaySeconds,      int16_t,        PlayTime.Seconds,      Fixed,   Range, 0, 0)     \
  FIELD(LevelMinutes,     int16_t,        LevelTime.Minutes,     Fixed,   Range, 0, 0)     \
  FIELD(LevelSeconds,     int16_t,        LevelTime.Seconds,     Fixed,   Range, 0, 0)     \
  FIELD(LastSecond,       int16_t,        LastSecond,            Carried, Range, 0, 59)    \
  FIELD(NextPiece,        int16_t,        NextPiece,             Carried, Range, 0, 7)     \
  FIELD(PieceCounts,      StartPieceCounts,     PieceCounts,           Fixed,   Range, 0, 0)     \
  FIELD(SpecialKind,      int16_t,        SpecialKind,           Carried, Range, 0, 9)     \
  FIELD(ShownSpecial,     int16_t,        ShownSpecial,          Fixed,   Range, 0, 0)     \
  FIELD(SpecialColumn,    int16_t,        SpecialMarker.Column,  Carried, Range, 0, 9)     \
  FIELD(SpecialRow,       int16_t,        SpecialMarker.Row,     Carried, RowOrNone, 0, 18) \
  FIELD(SpecialCountdown, int16_t,        SpecialCountdown,      Carried, Range, 0, 30)    \
  FIELD(SpecialActive,    uint8_t,        SpecialActive,         Carried, Range, 0, 1)     \
  FIELD(EffectTaken,      uint8_t,        EffectTaken,           Carried, Range, 0, 1)     \
  FIELD(LoseShown,        uint8_t,        LoseShown,             Fixed,   Range, 0, 0)     \
  FIELD(GameOver,         uint8_t,        GameOver,              Fixed,   Range, 0, 0)     \
  FIELD(Landed,           int16_t,        Landed,                Carried, Range, 0, 1)     \
  FIELD(TickCount,        int16_t,        TickCount,             Carried, Range, 0, 32767) \
  FIELD(PieceKind,        int16_t,        FallingPiece.Kind,     Carried, Range, 0, 7)     \
  FIELD(PieceRotation,    int16_t,        FallingPiece.Rotation, Carried, Range, 0, 4)     \
  FIELD(PieceX,           int16_t,        FallingPiece.X,        Carried, Tens, -100, 200) \
  FIELD(PieceY,           int16_t,        FallingPiece.Y,        Carried, Tens, 0, 200)    \
  FIELD(CursorX,          int16_t,        TextCursor.X,          Fixed,   Range, 0, 0)     \
  FIELD(CursorY,          int16_t,        TextCursor.Y,          Fixed,   Range, 0, 0)     \
  FIELD(CursorColour,     int16_t,        TextCursor.Colour,     Fixed,   Range, 0, 0)     \
  FIELD(Playfield,        StartWell,      Playfield,             Mixed,   Range, 0, 1)     \
  FIELD(NumberText,       StartNumberText,    NumberText,            Mixed,   Range, 0, 0)     \
  FIELD(Palette,          StartPalette, GamePalette,           Mixed,   Range, 0, 63)
// clang-format on

// Everything a game starts from, as the game's reseed finds it.
struct ReplayStart {
#define REPLAY_START_MEMBER(Name, Type, ...) Type Name;
  REPLAY_START_FIELDS(REPLAY_START_MEMBER)
#undef REPLAY_START_MEMBER
  bool operator==(const ReplayStart&) const = default;
};

// The number text's characters a game can leave past what the menu writes
// (the longest number, "-2147483648"); beyond them a game's start has zeros.
constexpr int NumberTextWritten = 11;
// The palette entries the game turns (the menu, each tick, the drop).
constexpr int TurnedColoursFirst = 86, TurnedColoursLast = 99;
