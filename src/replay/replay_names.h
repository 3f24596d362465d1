// The replays' folder and the names the game gives its files there:
// replays/YYYYMMDD-HHMMSS-SCORE-nSEQ.bwreplay, the date and time of day the
// game ended, its score and a number one above every other replay's in the
// folder. Only files of these names are ever pruned; the folder's other
// files are the player's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

constexpr const char* ReplayFolder = "replays";
constexpr const char* ReplaySuffix = ".bwreplay";
// Kept however old: the newest hundred, and those still in the table.
constexpr int KeptReplays = 100;

// What a name of the game's own says; false for any other name. Names of
// earlier builds (no number, perhaps a -2 .. -99 of a second game of the
// same second and score) are the game's own too, ordered by their date.
struct ReplayName {
  bool HasSequence = false;
  uint32_t Sequence = 0;
  char Ended[16] = {};  // YYYYMMDD-HHMMSS
};
bool ReadReplayName(const char* name, ReplayName& read);
bool IsReplayName(const char* name);

// Writes a game's replay under a name of its own in the folder: the next
// number, and where another copy took that very name meanwhile the next
// free -2, -3 ...; a file already there is never replaced. path gets the
// name written (or tried last); false with the system's reason in why.
bool WriteNewReplay(const uint8_t* bytes, size_t size, long score, char* path, size_t pathRoom, std::string& why);

// The oldest beyond the newest hundred go, but for the one just written
// (path) and games in the table as it is on the disk now, read under the
// table's lock so that a game any copy put there is kept.
void PruneReplays(const char* written);

// The new files of replay writes killed before their rename, left in the
// folder more than a few minutes ago.
void RemoveReplayLeftovers();
