// A replay file: one game's start, what came into it, checkpoints along
// the way and a footer in plain text. Fixed-width little-endian fields, so
// that any program can read and write it (docs/replay-format.md). Pure:
// bytes in and out, no files, no game state.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/platform.h"
#include "replay/replay_start.h"

constexpr char ReplayMagic[8] = {'B', 'W', 'R', 'E', 'P', 'L', 'A', 'Y'};
// The formats this build reads; it writes the newest. Format 2 adds a
// checksum of the whole file to the header.
constexpr uint16_t ReplayOldestFormat = 1;
constexpr uint16_t ReplayFormat = 2;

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
  bool operator==(const ReplayCheckpoint&) const = default;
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

// The largest replay any build reads or writes. A game is recorded whole
// up to it (some seven hours of play, or a key at every pass for two
// minutes), and past it kept as unfinished at its last tick that fits.
constexpr size_t ReplayMostFileBytes = size_t(512) << 10;
// Room for every event and checkpoint a file of that size can hold: a key
// is the smallest event, 4 bytes, and a checkpoint 34.
constexpr size_t ReplayMostEvents = size_t(1) << 17;
constexpr size_t ReplayMostCheckpoints = size_t(1) << 14;
static_assert(ReplayMostEvents * 4 >= ReplayMostFileBytes && ReplayMostCheckpoints * 34 >= ReplayMostFileBytes);

// A whole replay in memory. The arrays are the caller's, with room for
// ReplayMostEvents and ReplayMostCheckpoints; a reader that needs only the
// start and the footer passes none, and the events and checkpoints are
// checked but not kept.
struct Replay {
  uint16_t Format;
  ReplayStart Start;
  uint32_t EndPass;  // the passes the game ran, to the curtain or to its leaving
  uint32_t EventCount;
  InputEvent* Events;
  uint32_t CheckpointCount;
  ReplayCheckpoint* Checkpoints;
  ReplayFooter Footer;
};

// Writes the replay in its Format (1, or 2 with its checksum); returns the
// bytes written, 0 when there is not room.
size_t EncodeReplay(const Replay& replay, uint8_t* out, size_t room);
// The footer's room in a file, at most.
constexpr size_t ReplayMostFooterBytes = 4096;
// The size EncodeReplay gives a file of format 2 with these events (keys;
// clock readings and marks; gaps between events) and checkpoints, and a
// footer of the largest size: the recorder's measure of what still fits.
size_t ReplayFileBytes(size_t keys, size_t readings, size_t gaps, size_t checkpoints);

// Damaged: the file is cut short, its counts or fields are out of their
// ranges; BadChecksum: a format-2 file whose bytes are not those written.
enum class ReplayRead : uint8_t { Ok, NotAReplay, NewerFormat, Damaged, BadChecksum };
// Reads a replay into one whose arrays the caller gave (or none). On
// failure `why` says what is wrong in a few words ("recorded by format 3;
// this build reads 1 to 2", "ends inside its events").
ReplayRead DecodeReplay(const uint8_t* bytes, size_t size, Replay& replay, char* why, size_t whySize);

// FNV-1a over bytes: the checkpoints' hashes.
uint32_t ReplayHash(const uint8_t* bytes, size_t size, uint32_t hash = 2166136261u);
