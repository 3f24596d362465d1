#include "shell/program.h"

#include "display/backgrounds.h"
#include "display/palette.h"
#include "display/screen.h"
#include "frontend/game_over.h"
#include "frontend/high_scores.h"
#include "frontend/menu.h"
#include "frontend/title.h"
#include "game/game_loop.h"
#include "game/game_screen.h"
#include "game/playfield.h"
#include "music/music.h"
#include "musickit/musickit.h"
#include "platform/platform.h"
#include "replay/playback.h"
#include "replay/replay_names.h"

void RunStartUp() {
  StartMusic();
  // The keyboard's repeat rate is the platform's own typematic; no request
  // to the operating system is made for it.
  BackgroundStyle = 2;
  BlockStyle = 11;
  RecallMenuChoicesAtStart();
  LoadHighScores();
  if (KeepReplays()) RemoveReplayLeftovers();
  SeedRandomFromClock();
  EnterGraphicsMode();
}

void RunMainCyclePass() {
  CaptureTitleColours();
  ClearScreen();
  ShowTitle();
  PulseTitle();
  FadeInTitleColours();
  WaitMilliseconds(200);
  // Of an extended key only the leading 0 is taken here; the menu empties
  // the buffer when it starts.
  LastKey = GetKey();
  RunOptionsMenu();
  DrawGameScreen();
  RunGame();
}

void BlockwellMain() {
  // A closed window or Ctrl+C takes the same way out as EXIT.
  SetWayOut(LeaveProgram);
  RunStartUp();
  for (;;) RunMainCyclePass();
}

void WatchMain(const char* const* files, int count, long pauseAtTick, long atTick) {
  SetWayOut(LeaveProgram);
  const int code = WatchReplays(files, count, pauseAtTick, atTick);
  RestoreVideoMode();
  MusicKitStop();
  EndProgram(code);
}

void VerifyMain(const char* const* files, int count, bool json) {
  const int code = VerifyReplays(files, count, json);
  RestoreVideoMode();
  EndProgram(code);
}
