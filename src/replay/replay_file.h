// A replay file: one game's start, what came into it, checkpoints along
// the way and a footer in plain text. Fixed-width little-endian fields, so
// that any program can read and write it (docs/replay-format.md). Pure:
// bytes in and out, no files, no game state.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/platform.h"

constexpr char ReplayMagic[8] = {'B', 'W', 'R', 'E', 'P', 'L', 'A', 'Y'};
// The formats this build reads; it writes the newest.
constexpr uint16_t ReplayOldestFormat = 1;
constexpr uint16_t ReplayFormat = 1;

// Everything a game starts from, as the game's reseed finds it: the menu's
// choices, the counters as the menu left them, what the last game left
// (the next piece, the last second seen), the generator, the time of day,
// the palette, the well and the shared number text.
struct ReplayStart {
  uint32_t Seed;
  ClockReading Clock;
  int16_t BlockStyle, TileStyle, SavedTileStyle, BackgroundStyle, ColourOffset;
  int16_t Level, SpeedSetting, FallDelay;
  int32_t Score;
  int16_t LinesCleared;
  int16_t PlayMinutes, PlaySeconds, LevelMinutes, LevelSeconds, LastSecond;
  int16_t NextPiece;
  int16_t PieceCounts[7];
  int16_t SpecialKind, ShownSpecial, SpecialColumn, SpecialRow, SpecialCountdown;
  uint8_t SpecialActive, EffectTaken, LoseShown, GameOver;
  int16_t Landed, TickCount;
  int16_t PieceKind, PieceRotation, PieceX, PieceY;
  int16_t CursorX, CursorY, CursorColour;
  uint8_t Playfield[13][21];
  uint8_t NumberText[256];
  uint8_t Palette[256][3];
};

// The game's figures now and then (every 18 ticks, about a second, and at
// the end), with hashes of the well's cells and of the well as the picture
// shows it: where a game played back goes another way is found at the
// checkpoint it first differs at.
struct ReplayCheckpoint {
  uint32_t Tick;  // timer ticks since the game's start
  int32_t Score;
  int16_t Lines, Level, Speed;
  int16_t PlayMinutes, PlaySeconds, LevelMinutes, LevelSeconds;
  int16_t Special, Countdown;
  uint32_t WellHash, PictureHash;
};

// The footer, in plain text: how the game ended and who played it.
struct ReplayFooter {
  bool Finished;  // it reached the curtain; else the program was left during it
  int32_t Score;
  int16_t Lines, Level, Minutes, Seconds;
  char Name[8];    // as entered, in capitals; "" when none was asked for
  char Date[24];   // YYYY-MM-DD HH:MM:SS, the machine's time when it ended
  char Build[64];  // the program and platform that recorded it
};

// A whole replay in memory. The arrays are the caller's: a game of a few
// hours fits in the sizes below.
// The level times end a game within some forty minutes, so an hour of keys,
// clock readings and checkpoints is room enough.
constexpr size_t ReplayMostEvents = size_t(1) << 15;
constexpr size_t ReplayMostCheckpoints = size_t(1) << 12;
struct Replay {
  uint16_t Format;
  ReplayStart Start;
  uint32_t EndPass;  // the passes the game ran, to the curtain or to its leaving
  uint32_t EventCount;
  InputEvent* Events;  // room for ReplayMostEvents
  uint32_t CheckpointCount;
  ReplayCheckpoint* Checkpoints;  // room for ReplayMostCheckpoints
  ReplayFooter Footer;
};

// The largest file EncodeReplay writes: a header, the start, every event
// with a gap before it, every checkpoint and the longest footer.
constexpr size_t ReplayMostFileBytes = 28 + 2048 + ReplayMostEvents * 12 + ReplayMostCheckpoints * 34 + 4096;
// Writes the replay; returns the bytes written, 0 when there is not room.
size_t EncodeReplay(const Replay& replay, uint8_t* out, size_t room);

enum class ReplayRead : uint8_t { Ok, NotAReplay, NewerFormat, Damaged };
// Reads a replay into one whose arrays the caller gave. On failure `why`
// says what is wrong in a few words ("recorded by format 3; this build
// reads 1 to 2", "ends inside its events").
ReplayRead DecodeReplay(const uint8_t* bytes, size_t size, Replay& replay, char* why, size_t whySize);

// FNV-1a over bytes: the checkpoints' hashes.
uint32_t ReplayHash(const uint8_t* bytes, size_t size, uint32_t hash = 2166136261u);
