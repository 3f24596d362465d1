/*
 * Copies the game's globals into a replay's start and back again, and samples them for
 * checkpoints. TakeReplayStart and PutReplayStart are a pair: a field recorded by one has to be
 * restored by the other for a game to start alike. TakeCheckpoint reduces the running game to a
 * few figures and two hashes, and DescribeDifference puts into words the first of these in which
 * two checkpoints part.
 */
#include "replay/replay_state.h"

#include <cstdio>
#include <cstring>

#include "display/backgrounds.h"
#include "display/text.h"
#include "frontend/game_over.h"
#include "game/counters.h"
#include "game/game_loop.h"
#include "game/items.h"
#include "game/landing.h"
#include "game/playfield.h"
#include "platform/machine.h"

// Reads the game without changing its variables. A new variable that steers the game belongs here,
// in PutReplayStart and in WalkStart.
void TakeReplayStart(ReplayStart& s) {
  s = ReplayStart{};
  s.Seed = RandomState();
  s.Clock = ReadClock();
  s.BlockStyle = BlockStyle;
  s.TileStyle = TileStyle;
  s.SavedTileStyle = SavedTileStyle;
  s.BackgroundStyle = BackgroundStyle;
  s.ColourOffset = ColourOffset;
  s.Level = Level;
  s.SpeedSetting = SpeedSetting;
  s.FallDelay = FallDelay;
  s.Score = Score;
  s.LinesCleared = LinesCleared;
  s.PlayMinutes = PlayTime.Minutes;
  s.PlaySeconds = PlayTime.Seconds;
  s.LevelMinutes = LevelTime.Minutes;
  s.LevelSeconds = LevelTime.Seconds;
  s.LastSecond = LastSecond;
  s.NextPiece = NextPiece;
  std::memcpy(s.PieceCounts, PieceCounts, sizeof s.PieceCounts);
  s.SpecialKind = SpecialKind;
  s.ShownSpecial = ShownSpecial;
  s.SpecialColumn = SpecialMarker.Column;
  s.SpecialRow = SpecialMarker.Row;
  s.SpecialCountdown = SpecialCountdown;
  s.SpecialActive = SpecialActive;
  s.EffectTaken = EffectTaken;
  s.LoseShown = LoseShown;
  s.GameOver = GameOver;
  s.Landed = Landed;
  s.TickCount = TickCount;
  s.PieceKind = FallingPiece.Kind;
  s.PieceRotation = FallingPiece.Rotation;
  s.PieceX = FallingPiece.X;
  s.PieceY = FallingPiece.Y;
  s.CursorX = TextCursor.X;
  s.CursorY = TextCursor.Y;
  s.CursorColour = TextCursor.Colour;
  std::memcpy(s.Playfield, Playfield, sizeof s.Playfield);
  std::memcpy(s.NumberText, NumberText, sizeof s.NumberText);
  for (int i = 0; i < 256; ++i) GetPaletteColor(uint8_t(i), s.Palette[i][0], s.Palette[i][1], s.Palette[i][2]);
}

// Puts back all that was recorded but s.Clock, which is not used here. QuitRequested is not in the
// record and is simply cleared.
void PutReplayStart(const ReplayStart& s) {
  BlockStyle = s.BlockStyle;
  TileStyle = s.TileStyle;
  SavedTileStyle = s.SavedTileStyle;
  BackgroundStyle = s.BackgroundStyle;
  ColourOffset = s.ColourOffset;
  Level = s.Level;
  SpeedSetting = s.SpeedSetting;
  FallDelay = s.FallDelay;
  Score = s.Score;
  LinesCleared = s.LinesCleared;
  PlayTime = {s.PlayMinutes, s.PlaySeconds};
  LevelTime = {s.LevelMinutes, s.LevelSeconds};
  LastSecond = s.LastSecond;
  NextPiece = s.NextPiece;
  // Sized by the game's array, where TakeReplayStart goes by the record's: the two must stay the
  // same size, here and for Playfield and NumberText.
  std::memcpy(PieceCounts, s.PieceCounts, sizeof PieceCounts);
  SpecialKind = s.SpecialKind;
  ShownSpecial = s.ShownSpecial;
  SpecialMarker = {s.SpecialColumn, s.SpecialRow};
  SpecialCountdown = s.SpecialCountdown;
  SpecialActive = s.SpecialActive;
  EffectTaken = s.EffectTaken;
  LoseShown = s.LoseShown;
  GameOver = s.GameOver;
  QuitRequested = 0;
  Landed = s.Landed;
  TickCount = s.TickCount;
  FallingPiece = {s.PieceKind, s.PieceRotation, s.PieceX, s.PieceY};
  LoadPieceOffsets();
  TextCursor = {s.CursorX, s.CursorY, s.CursorColour};
  std::memcpy(Playfield, s.Playfield, sizeof Playfield);
  std::memcpy(NumberText, s.NumberText, sizeof NumberText);
  for (int i = 0; i < 256; ++i) SetPaletteColor(uint8_t(i), s.Palette[i][0], s.Palette[i][1], s.Palette[i][2]);
  // Seeded last, so that nothing called above can move the generator on from the recorded state.
  SetRandomSeed(s.Seed);
}

void TakeCheckpoint(uint32_t tick, ReplayCheckpoint& c) {
  c.Tick = tick;
  c.Score = Score;
  c.Lines = LinesCleared;
  c.Level = Level;
  c.Speed = SpeedSetting;
  c.PlayMinutes = PlayTime.Minutes;
  c.PlaySeconds = PlayTime.Seconds;
  c.LevelMinutes = LevelTime.Minutes;
  c.LevelSeconds = LevelTime.Seconds;
  // With no special active the kind left over in SpecialKind does not count, and -1 stands for
  // none.
  c.Special = SpecialActive ? SpecialKind : int16_t(-1);
  c.Countdown = SpecialCountdown;
  // The well's cells, and the well as the picture shows it: the game reads
  // the picture back (its sideways test), so it is part of the state.
  uint32_t well = ReplayHash(nullptr, 0);
  // Columns 1 to 10, cells 0 to 18 of each; a change in the cells around them does not show in the
  // hash.
  for (int col = 1; col <= 10; ++col) well = ReplayHash(&Playfield[col][0], 19, well);
  c.WellHash = well;
  uint32_t picture = ReplayHash(nullptr, 0);
  // 100 pixels from x 101 to 200, in rows 0 to 190.
  for (int y = 0; y < 191; ++y) picture = ReplayHash(&Framebuffer[y * ScreenWidth + 101], 100, picture);
  c.PictureHash = picture;
}

// Leaves out empty when nothing compared differs; the ticks are not compared. Needs a room of at
// least 1, as the first byte is written at once.
void DescribeDifference(const ReplayCheckpoint& live, const ReplayCheckpoint& rec, char* out, size_t room) {
  out[0] = 0;
  struct Figure {
    const char* Name;
    long Live, Recorded;
  };
  // The order decides which difference is named when several exist. Times are joined into seconds,
  // so 2 minutes 5 is shown as 125.
  const Figure figures[] = {
      {"score", live.Score, rec.Score},
      {"lines", live.Lines, rec.Lines},
      {"level", live.Level, rec.Level},
      {"speed", live.Speed, rec.Speed},
      {"time", live.PlayMinutes * 60L + live.PlaySeconds, rec.PlayMinutes * 60L + rec.PlaySeconds},
      {"level time", live.LevelMinutes * 60L + live.LevelSeconds, rec.LevelMinutes * 60L + rec.LevelSeconds},
      {"special item", live.Special, rec.Special},
      {"countdown", live.Countdown, rec.Countdown},
  };
  for (const Figure& f : figures) {
    if (f.Live == f.Recorded) continue;
    std::snprintf(out, room, "%s %ld, recorded %ld", f.Name, f.Live, f.Recorded);
    return;
  }
  // The hashes come last, as they can only say that something differs, not what.
  if (live.WellHash != rec.WellHash)
    std::snprintf(out, room, "the well's cells differ");
  else if (live.PictureHash != rec.PictureHash)
    std::snprintf(out, room, "the well's picture differs");
}
