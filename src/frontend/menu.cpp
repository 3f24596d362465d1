#include "frontend/menu.h"

#include <cstdio>
#include <cstring>
#include <string_view>

#include "data/tiles.h"
#include "display/backgrounds.h"
#include "display/palette.h"
#include "display/screen.h"
#include "display/text.h"
#include "frontend/controls.h"
#include "frontend/game_over.h"
#include "frontend/high_scores.h"
#include "game/counters.h"
#include "game/items.h"
#include "game/landing.h"
#include "game/playfield.h"
#include "platform/platform.h"
#include "game/game_loop.h"

uint8_t MenuPointerY;

// The pointer's y for each entry.
enum : uint8_t {
  EntryStart = 25,
  EntryBlockStyle = 45,
  EntryBackgroundStyle = 65,
  EntryStartLevel = 85,
  EntryHighScores = 105,
  EntryControls = 125,
  EntryExit = 145,
};

// The arrow always lies on the black panel, so colour 0 takes it away.
static void DrawMenuPointer(int16_t colour) {
  TextCursor.Colour = colour;
  TextCursor.X = 20;
  TextCursor.Y = MenuPointerY;
  DrawText("\\");
}

// The texts of the panel in the order they are drawn (EXIT before CONTROLS),
// the hint last, below the panel over the background.
struct MenuLine {
  int16_t Y;
  std::string_view Text;
};
// clang-format off
static constexpr MenuLine MenuLines[] = {
    {25, "START"},           {45, "BLOCKS]STYLE["}, {65, "BACKGROUND]STYLE["}, {85, "START]LEVEL["},
    {105, "SEE]HIGHSCORES"}, {145, "EXIT"},         {125, "CONTROLS"},         {175, "PRESS]S]TO]SEE]BACKGROUND"},
};
// clang-format on

void DrawMenuPanel() {
  for (int y = 20; y <= 165; ++y)
    for (int x = 20; x <= 200; ++x) Pixel(x, y) = 0;
  TextCursor.Colour = 9;
  TextCursor.X = 30;
  for (const MenuLine& line : MenuLines) {
    TextCursor.Y = line.Y;
    DrawText(line.Text);
  }
}

void DrawMenuValues() {
  NumberFixedWidth(BackgroundStyle, 2);
  DrawNumberText(2, 170, 66);
  NumberFixedWidth(Level, 2);
  DrawNumberText(2, 130, 86);
  NumberFixedWidth(TileStyle, 2);
  DrawNumberText(2, 135, 46);
  // Ten tiles of the chosen style, each four colours further on, so the
  // player sees how the style looks at every level's colour offset. The
  // picture's 0 pixels are drawn too.
  for (int t = 0; t <= 9; ++t)
    for (int r = 1; r <= 10; ++r)
      for (int c = 1; c <= 10; ++c) Pixel(220 + c, 15 * t + 20 + r) = uint8_t(TilePixel(TileStyle, r, c) + 4 * t);
}

// The entry under the pointer, as the panel shows it (the font's "]" is a
// space and "[" a colon), with its number, for a screen reader.
static void SayMenuEntry() {
  std::string_view text;
  for (const MenuLine& line : MenuLines)
    if (line.Y == MenuPointerY) text = line.Text;
  char words[64] = "Menu: ";
  size_t at = std::strlen(words);
  for (char c : text) {
    if (at + 1 >= sizeof words) break;
    words[at++] = c == ']' ? ' ' : c == '[' ? ':' : c;
  }
  words[at] = 0;
  if (MenuPointerY == EntryBlockStyle || MenuPointerY == EntryBackgroundStyle || MenuPointerY == EntryStartLevel) {
    const int value = MenuPointerY == EntryBlockStyle        ? TileStyle
                      : MenuPointerY == EntryBackgroundStyle ? BackgroundStyle
                                                             : Level;
    std::snprintf(words + at, sizeof words - at, " %d", value);
  }
  SayScreen(words);
}

static void DrawWholeMenu() {
  DrawBackground();
  DrawMenuPanel();
  DrawMenuValues();
}

static uint8_t ReadMenuKey() {
  LastKey = GetKey();
  return LastKey;
}

// The state a new game starts from.
static void ResetForNewGame() {
  for (int k = 0; k < 7; ++k) PieceCounts[k] = 0;
  LoseShown = 0;
  GameOver = 0;
  for (int c = 1; c <= 10; ++c)
    for (int r = 0; r <= 18; ++r) Playfield[c][r] = 0;
  Score = 0;
  LinesCleared = 0;
  TileStyle = BlockStyle;
  PlayTime.Minutes = 0;
  PlayTime.Seconds = 0;
}

// Left by START or EXIT, the menu's choices are kept for the next run.
static void KeepMenuChoices() { RememberMenuChoices(MenuChoices{BlockStyle, BackgroundStyle, Level}); }

// One step of the setting under the pointer; Left has already taken two off.
static void StepSetting(uint8_t entry) {
  switch (entry) {
    case EntryBlockStyle:
      TileStyle = int16_t(TileStyle + 1);
      if (TileStyle == 22) TileStyle = 0;
      if (TileStyle == -1) TileStyle = 21;
      BlockStyle = TileStyle;
      DrawMenuValues();
      break;
    case EntryBackgroundStyle:
      BackgroundStyle = int16_t(BackgroundStyle + 1);
      if (BackgroundStyle == 31) BackgroundStyle = 0;
      if (BackgroundStyle == -1) BackgroundStyle = 30;
      DrawMenuValues();
      break;
    case EntryStartLevel:
      Level = int16_t(Level + 1);
      if (Level == 15) Level = 0;
      if (Level == -1) Level = 14;
      DrawMenuValues();
      break;
    case EntryHighScores:
      ShowHighScores();
      while (ReadMenuKey() == 0) {
      }
      ClearScreen();
      DrawWholeMenu();
      break;
    case EntryControls:
      ShowControls();
      DrawWholeMenu();
      break;
    case EntryExit:
      KeepMenuChoices();
      QuitRequested = 1;
      LoseSequence();
      break;
    default: break;
  }
}

// What the start level sets for the game START begins.
static void SetUpStartLevel() {
  SpeedSetting = int16_t(30 - 2 * Level);
  FallDelay = int16_t(SpeedSetting / 2);
  const int16_t t = int16_t(300 - 20 * Level);
  LevelTime.Minutes = int16_t(t / 60);
  LevelTime.Seconds = int16_t(t - 60 * LevelTime.Minutes);
  ShownSpecial = 0;
}

void RecallMenuChoicesAtStart() {
  MenuChoices kept;
  if (!RecallMenuChoices(kept)) return;
  // Only values the menu itself can leave; anything else is not this game's.
  if (kept.BlockStyle < 0 || kept.BlockStyle > 21 || kept.BackgroundStyle < 0 || kept.BackgroundStyle > 30 ||
      kept.StartLevel < 0 || kept.StartLevel > 14) {
    std::fprintf(stderr,
                 "blockwell: the menu's remembered choices (block style %d, background style %d, start level %d) are "
                 "not all ones the menu offers (0-21, 0-30, 0-14); the game starts from its first values\n",
                 int(kept.BlockStyle), int(kept.BackgroundStyle), int(kept.StartLevel));
    return;
  }
  BlockStyle = kept.BlockStyle;
  BackgroundStyle = kept.BackgroundStyle;
  Level = kept.StartLevel;
}

// The state a new game starts from, and a start level the menu can offer.
static void OpenForNewGame() {
  ResetForNewGame();
  // A game that ended at level 15 or more leaves a level the menu cannot
  // start from (no fall delay, no level time): offer the last startable one.
  if (Level > 14) Level = 14;
  if (Level < 0) Level = 0;
}

void RunOptionsMenu() {
  OpenForNewGame();
  DrawBackground();
  MenuPointerY = EntryStart;
  DrawMenuPanel();
  DrawMenuValues();
  // Keys typed before the menu was up (the rest of the title's key too)
  // must not move it.
  while (KeyWaiting()) ReadMenuKey();

  for (;;) {
    DrawMenuPointer(11);
    SayMenuEntry();
    // The palette turns at least once per key, also when one is waiting.
    do {
      WaitMilliseconds(30);
      CyclePalette();
    } while (!KeyWaiting());
    uint8_t c = ReadMenuKey();
    if (c == 's' || c == 'S') DrawWholeMenu();
    if (c == 0) c = ReadMenuKey();
    DrawMenuPointer(0);

    const uint8_t entry = MenuPointerY;
    if (c == ScanUp)
      MenuPointerY = uint8_t(MenuPointerY - 20);
    else if (c == ScanDown)
      MenuPointerY = uint8_t(MenuPointerY + 20);
    if (c == ScanLeft) {
      if (entry == EntryBlockStyle) TileStyle = int16_t(TileStyle - 2);
      if (entry == EntryBackgroundStyle) BackgroundStyle = int16_t(BackgroundStyle - 2);
      if (entry == EntryStartLevel) Level = int16_t(Level - 2);
    }
    if (c == KeyEnter || c == ScanRight || c == ScanLeft) StepSetting(entry);
    if (MenuPointerY == 5) MenuPointerY = EntryExit;
    if (MenuPointerY == 165) MenuPointerY = EntryStart;
    if (MenuPointerY == EntryStart && c == KeyEnter) break;
  }
  KeepMenuChoices();
  SetUpStartLevel();
}

void LeaveMenuAsStartDoes() {
  OpenForNewGame();
  // The menu's last number and the pointer taken off START, as every way
  // through the menu leaves them.
  DrawMenuValues();
  MenuPointerY = EntryStart;
  DrawMenuPointer(0);
  SetUpStartLevel();
}
