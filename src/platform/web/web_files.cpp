// The game's files in the page. The game runs in /game: the music packed
// with the page and the table. The table is kept in the browser's storage
// (IndexedDB, through Emscripten's IDBFS in /kept), copied in at start and
// handed back whenever the game has saved it and when the page is hidden.
// Where the browser gives no storage (some private windows), the game runs
// with the table in memory and the page says so.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/web/web_machine.h"

namespace {

constexpr const char* GameFolder = "/game";
constexpr const char* Table = "/game/his.dat";
constexpr const char* KeptTable = "/kept/his.dat";
constexpr const char* BlankTable = "/assets/his.dat";
// A save is seen this soon at the latest.
constexpr int64_t TableLookMicros = 100000;

bool Kept = false;
int64_t LastLook = 0;
struct stat LastKeptStat {};

// 1 when /kept is the browser's storage, read in; 0 when there is none.
// clang-format off
EM_ASYNC_JS(int, OpenStorage, (), {
  try {
    if (typeof indexedDB === 'undefined') return 0;
    FS.mkdir('/kept');
    FS.mount(IDBFS, {}, '/kept');
    await new Promise((resolve, reject) => FS.syncfs(true, (error) => error ? reject(error) : resolve()));
    return 1;
  } catch (e) {
    try {
      FS.unmount('/kept');
    } catch (ignored) {
    }
    return 0;
  }
});
// clang-format on

// One store at a time; a store asked for while one runs follows it.
// clang-format off
EM_JS(void, StoreInBrowser, (), {
  const store = Module.blockwellStore || (Module.blockwellStore = {running: false, again: false});
  if (store.running) {
    store.again = true;
    return;
  }
  store.running = true;
  FS.syncfs(
      false, (error) => {
        store.running = false;
        if (error) console.warn('blockwell: the table could not be stored', error);
        if (store.again) {
          store.again = false;
          _blockwell_store_again();
        }
      });
});
// clang-format on

// clang-format off
EM_JS(void, SayScoresNotKept, (), {
  const notice = document.getElementById('notice');
  if (notice) notice.textContent = 'This browser gives the page no storage: the scores will not be kept.';
});
// clang-format on

// Copies a small file whole; false when it could not be read or written.
bool CopyFile(const char* from, const char* to) {
  FILE* in = std::fopen(from, "rb");
  if (!in) return false;
  unsigned char data[4096];
  size_t size = std::fread(data, 1, sizeof data, in);
  bool whole = std::feof(in) && !std::ferror(in);
  std::fclose(in);
  if (!whole) return false;
  FILE* out = std::fopen(to, "wb");
  if (!out) return false;
  bool written = std::fwrite(data, 1, size, out) == size;
  return std::fclose(out) == 0 && written;
}

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_ino == b.st_ino && a.st_size == b.st_size && a.st_mtim.tv_sec == b.st_mtim.tv_sec &&
         a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* event, void*) {
  if (event->hidden) KeepTableNow();
  return false;
}

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void blockwell_store_again() { StoreInBrowser(); }

void StartFiles() {
  // Emscripten starts with a mask that would give the safe save's new file
  // no permissions at all; a desktop's usual mask instead.
  umask(022);
  Kept = OpenStorage() != 0;
  mkdir(GameFolder, 0755);
  struct stat st;
  if (Kept && stat(KeptTable, &st) == 0) {
    // As it was stored, even when damaged: the game reports a table it
    // cannot read, as on the desktop.
    CopyFile(KeptTable, Table);
  } else {
    // The first visit: a blank table, stored at once.
    CopyFile(BlankTable, Table);
    if (Kept && CopyFile(BlankTable, KeptTable)) StoreInBrowser();
  }
  stat(Table, &LastKeptStat);
  if (!Kept) SayScoresNotKept();
  chdir(GameFolder);
  emscripten_set_visibilitychange_callback(nullptr, true, OnVisibility);
}

void KeepTableIfChanged(int64_t now) {
  if (!Kept || now - LastLook < TableLookMicros) return;
  LastLook = now;
  struct stat st;
  if (stat(Table, &st) == 0 && !SameFile(st, LastKeptStat)) KeepTableNow();
}

void KeepTableNow() {
  if (!Kept) return;
  struct stat st;
  if (stat(Table, &st) != 0 || SameFile(st, LastKeptStat)) return;
  // The save's own safety is in /game; here a whole copy replaces the old
  // one, and the browser stores it in one transaction.
  if (!CopyFile(Table, "/kept/his.dat.new") || rename("/kept/his.dat.new", KeptTable) != 0) {
    std::fprintf(stderr, "blockwell: the table could not be copied for the browser's storage\n");
    return;
  }
  LastKeptStat = st;
  StoreInBrowser();
}
