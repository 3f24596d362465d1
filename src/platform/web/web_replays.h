// The replays in the page (web_replays.cpp): kept in the browser's storage,
// and the ones picked to be watched or proved.
#pragma once

#include <string>
#include <vector>

// The stored replays into /game/replays, and a game left by a closed tab
// kept as a replay of its own. After the table's start (StartFiles).
void StartReplays();

// What the page's address asks of the program: the game, or the replays
// the player picked, watched (?watch=ID, &pause-at=TICK) or proved
// (?verify=ID, &json). For those the picked files are put into a folder
// of their own, made current, and named here as they were picked.
struct AskedReplays {
  enum Kind { Play, Watch, Verify } What = Play;
  long PauseAtTick = 0;
  bool Json = false;
  std::vector<std::string> Files;
};
AskedReplays ReplaysAsked();
