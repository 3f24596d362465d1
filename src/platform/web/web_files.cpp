// The game's files in the page. The game runs in /game, a folder in the
// page's memory: the music packed with the page, and the table. The table
// is kept in the browser's storage for the page (IndexedDB), which every tab
// of the page shares; a lock shared by those tabs (Web Locks) is held while
// one of them reads the stored table for a save and stores the new one, so
// two tabs saving at once keep both entries. The record is laid out as
// Emscripten's IDBFS lays out a file (the page kept it through IDBFS once),
// so a table stored then is read now. Where the browser gives no storage
// (some private windows), the game runs with the table in memory and the
// page says so.
#include <emscripten.h>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/web/web_files.h"
#include "platform/web/web_process.h"
#include "platform/web/web_replays.h"

// The page's side (page/library-files.js).
extern "C" {
void MakeStorage();
int StartStorage(const char* blankPath, const char* tablePath);
void LockInPage(const char* tablePath);
int StoreInPage(const char* tablePath);
}

namespace {

constexpr const char* GameFolder = "/game";
constexpr const char* BlankTable = "/assets/his.dat";

// clang-format off
EM_JS(void, UnlockInPage, (), { Module.blockwellStorage.unlock(); });
// clang-format on

bool Kept = false;

}  // namespace

void StartFiles() {
  // Emscripten starts with a mask that would give new files no
  // permissions at all; a desktop's usual mask instead.
  umask(022);
  mkdir(GameFolder, 0755);
  MakeStorage();
  Kept = StartStorage(BlankTable, StoredTable) != 0;
  if (!Kept) SayOnPage("This browser gives the page no storage: the scores will not be kept.");
  StartReplays();
  chdir(GameFolder);
}

bool LockStoredTable() {
  if (!Kept) return false;
  LockInPage(StoredTable);
  return true;
}

bool StoreTableAndUnlock() { return StoreInPage(StoredTable) == 0; }

void UnlockStoredTable() { UnlockInPage(); }
