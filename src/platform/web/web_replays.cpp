// Replays in the page. The game writes them to /game/replays, in the page's
// memory, which is gone with the tab: each is kept in the browser's storage
// as well, beside the table (records /kept/replays/NAME, laid out as the
// table's), and put back into the folder at the next start. A tab being
// closed cannot be relied on to finish a write, so the game so far is kept
// as it goes, in one record of the tab's own (/kept/playing/ID) overwritten
// at every checkpoint. Each tab holds a lock of its own (Web Locks) while it
// lives, so a start tells a game left by a closed tab from one another tab
// is playing, and keeps the left one as a replay of its own.
//
// The game never waits for the storage while it plays: each change is
// handed to the browser, the changes of one turn together in one
// transaction, and a failure only says so in the footer, once.
//
// Replays picked to be watched or proved are stored by the page's script
// (blockwell-replays.js) under /kept/picked/ID/, and the page started again
// with ?watch=ID or ?verify=ID; ReplaysAsked puts them into /picked.
#include "platform/web/web_replays.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include "platform/replay_keeping.h"

// The page's side (page/library-replays.js).
extern "C" {
void MakeReplayKeeping();
int StartReplaysInPage();
void KeepPlayingInPage(const uint8_t* bytes, size_t size);
void ReplaysChangedInPage();
void AskedInPage(const char* listPath);
}

void StartReplays() {
  MakeReplayKeeping();
  StartReplaysInPage();
}

bool ReplaysKeptAsTheyGo() { return true; }

void KeepUnfinishedReplay(const uint8_t* bytes, size_t size) { KeepPlayingInPage(bytes, bytes ? size : 0); }

void ReplaysChanged() { ReplaysChangedInPage(); }

AskedReplays ReplaysAsked() {
  constexpr const char* list = "/tmp/blockwell-asked";
  AskedInPage(list);
  AskedReplays asked;
  std::FILE* f = std::fopen(list, "r");
  char line[256];
  for (int n = 0; f && std::fgets(line, sizeof line, f); ++n) {
    const std::string value(line, std::strcspn(line, "\n"));
    if (n == 0)
      asked.What = value == "watch"    ? AskedReplays::Watch
                   : value == "verify" ? AskedReplays::Verify
                                       : AskedReplays::Play;
    else if (n == 1)
      asked.PauseAtTick = std::strtol(value.c_str(), nullptr, 10);
    else if (n == 2)
      asked.Json = value == "1";
    else
      asked.Files.push_back(value);
  }
  if (f) std::fclose(f);
  std::remove(list);
  if (asked.What != AskedReplays::Play) chdir("/picked");
  return asked;
}
