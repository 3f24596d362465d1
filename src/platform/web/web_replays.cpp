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

#include <emscripten.h>

#include <cstdio>
#include <cstring>
#include <unistd.h>

#include "platform/replay_keeping.h"
#include "platform/web/web_machine.h"

namespace {

// clang-format off
EM_JS(void, MakeReplayKeeping, (), {
  const storage = Module.blockwellStorage;
  const replays = {
    folder: '/game/replays',
    kept: '/kept/replays/',
    playing: '/kept/playing/',
    id: null,
    // The names in the folder as last stored, to tell new ones from pruned.
    known: new Set(),
    pending: [],
    said: false,
  };
  // Only names the game itself gives go into the folder or the storage.
  replays.fit = (name) => /^[0-9A-Za-z][0-9A-Za-z._-]{0,80}[.]bwreplay$/.test(name);
  replays.fail = (e) => {
    console.warn("blockwell: a replay could not be kept in the browser's storage", e);
    if (replays.said) return;
    replays.said = true;
    Module.blockwellSay("The replays could not be kept in this browser's storage: the next visit will not have the last ones.");
  };
  // Puts (contents) and deletions (none) of one turn of the page in one
  // transaction, in the order asked.
  const flush = () => {
    const batch = replays.pending.splice(0);
    if (!storage.db || !batch.length) return;
    try {
      const t = storage.db.transaction('FILE_DATA', 'readwrite');
      const files = t.objectStore('FILE_DATA');
      for (const change of batch) {
        if (change.contents) files.put({timestamp: new Date(), mode: 0o100644, contents: change.contents}, change.key);
        else files.delete(change.key);
      }
      t.onabort = () => replays.fail(t.error);
    } catch (e) {
      replays.fail(e);
    }
  };
  replays.change = (key, contents) => {
    if (!replays.pending.length) queueMicrotask(flush);
    replays.pending.push({key, contents});
  };
  // The name the desktop gives a replay, from its footer's date and score;
  // by the moment it was found when the footer gives none.
  replays.nameOf = (bytes) => {
    const two = (n) => String(n).padStart(2, '0');
    const d = new Date();
    let name = `${d.getFullYear()}${two(d.getMonth() + 1)}${two(d.getDate())}-` +
               `${two(d.getHours())}${two(d.getMinutes())}${two(d.getSeconds())}-0`;
    if (bytes.length >= 28) {
      const footerSize = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength).getUint32(24, true);
      if (footerSize <= bytes.length && footerSize <= 4096) {
        const footer = new TextDecoder().decode(bytes.subarray(bytes.length - footerSize));
        const date = /^date: ([0-9]{4})-([0-9]{2})-([0-9]{2}) ([0-9]{2}):([0-9]{2}):([0-9]{2})$/m.exec(footer);
        const score = /^score: ([0-9]{1,10})$/m.exec(footer);
        if (date && score) name = `${date[1]}${date[2]}${date[3]}-${date[4]}${date[5]}${date[6]}-${score[1]}`;
      }
    }
    for (let n = 1;; n++) {
      const whole = name + (n > 1 ? `-${n}` : "") + '.bwreplay';
      if (!FS.analyzePath(replays.folder + '/' + whole).exists) return whole;
    }
  };
  storage.replays = replays;
});
// clang-format on

// This tab's lock taken, the stored replays put into the folder, and the
// games left by closed tabs kept as replays of their own. 1 when the
// storage keeps replays.
// clang-format off
EM_ASYNC_JS(int, StartReplaysInPage, (), {
  const storage = Module.blockwellStorage;
  const replays = storage.replays;
  if (!FS.analyzePath(replays.folder).exists) FS.mkdir(replays.folder);
  if (!storage.db) return 0;
  const request = (r) => new Promise((resolve, reject) => {
    r.onsuccess = () => resolve(r.result);
    r.onerror = (event) => {
      event.preventDefault();
      reject(r.error);
    };
  });
  const under = async (prefix) => {
    const files = storage.db.transaction('FILE_DATA').objectStore('FILE_DATA');
    const range = IDBKeyRange.bound(prefix, prefix + String.fromCharCode(0xffff));
    const [keys, values] = await Promise.all([request(files.getAllKeys(range)), request(files.getAll(range))]);
    return keys.map((key, i) => ({key, entry: values[i]}));
  };
  try {
    replays.id = self.crypto && crypto.randomUUID ? crypto.randomUUID() : `${Date.now()}-${Math.random().toString(36).slice(2)}`;
    let held = null;
    if (navigator.locks) {
      await new Promise((granted, refused) => {
        navigator.locks.request('blockwell playing ' + replays.id, () => {
          granted();
          return new Promise(() => {});
        }).catch(refused);
      });
      held = new Set((await navigator.locks.query()).held.map((lock) => lock.name));
    }
    // (No patterns in a for-of here: Emscripten's optimizer mangles them.)
    for (const found of await under(replays.kept)) {
      const name = found.key.slice(replays.kept.length);
      const bytes = storage.bytes(found.entry);
      if (!replays.fit(name) || !bytes) continue;
      FS.writeFile(replays.folder + '/' + name, bytes);
      replays.known.add(name);
    }
    // A game in progress whose tab's lock is free was left: it goes into
    // the folder as a replay of its own, stored as one, its record dropped.
    // Without locks (an address that is not secure) every game in progress
    // is taken for left: another tab's may then be kept twice, never lost.
    const keepLeft = (key, entry, files) => {
      const bytes = storage.bytes(entry);
      if (bytes && bytes.length) {
        const name = replays.nameOf(bytes);
        FS.writeFile(replays.folder + '/' + name, bytes);
        replays.known.add(name);
        files.put({timestamp: new Date(), mode: 0o100644, contents: bytes}, replays.kept + name);
      }
      files.delete(key);
    };
    const playing = await under(replays.playing);
    if (!playing.length) return 1;
    const t = storage.db.transaction('FILE_DATA', 'readwrite');
    const files = t.objectStore('FILE_DATA');
    for (const found of playing) {
      const lock = 'blockwell playing ' + found.key.slice(replays.playing.length);
      if (!held || !held.has(lock)) {
        keepLeft(found.key, found.entry, files);
        continue;
      }
      // Still held: another tab plays it, or a tab just closed has not let
      // its lock go yet. Its lock comes free when that tab is gone; the
      // game is kept then, if it was not written whole meanwhile.
      navigator.locks.request(lock, async () => {
        try {
          const later = storage.db.transaction('FILE_DATA', 'readwrite');
          const entry = await request(later.objectStore('FILE_DATA').get(found.key));
          if (entry !== undefined) keepLeft(found.key, entry, later.objectStore('FILE_DATA'));
          await new Promise((resolve, reject) => {
            later.oncomplete = resolve;
            later.onabort = () => reject(later.error);
          });
        } catch (e) {
          replays.fail(e);
        }
      }).catch(replays.fail);
    }
    await new Promise((resolve, reject) => {
      t.oncomplete = resolve;
      t.onabort = () => reject(t.error);
    });
    return 1;
  } catch (e) {
    replays.fail(e);
    return 0;
  }
});
// clang-format on

// clang-format off
EM_JS(void, KeepPlayingInPage, (const uint8_t* bytes, size_t size), {
  const replays = Module.blockwellStorage.replays;
  if (!replays.id) return;
  replays.change(replays.playing + replays.id, bytes ? HEAPU8.slice(bytes, bytes + size) : null);
});
// clang-format on

// The folder as it is now into the storage: new replays stored, pruned ones
// deleted. Only the names this tab knows of are deleted: another tab's new
// replays are not in this tab's folder. The newest new one is this game's,
// offered for saving.
// clang-format off
EM_JS(void, ReplaysChangedInPage, (), {
  const replays = Module.blockwellStorage.replays;
  const now = new Set(FS.readdir(replays.folder).filter(
      (name) => replays.fit(name) && FS.isFile(FS.stat(replays.folder + '/' + name).mode)));
  let newest = null;
  for (const name of [...now].sort()) {
    if (replays.known.has(name)) continue;
    const contents = FS.readFile(replays.folder + '/' + name);
    if (replays.id) replays.change(replays.kept + name, contents);
    newest = {name, contents};
  }
  for (const name of replays.known) {
    if (!now.has(name) && replays.id) replays.change(replays.kept + name, null);
  }
  replays.known = now;
  if (newest && Module.blockwellReplayWritten) Module.blockwellReplayWritten(newest.name, newest.contents);
});
// clang-format on

// What the address asks for, with the picked files put into /picked, as
// lines of the file at listPath: the mode ("watch", "verify" or none), the
// tick to pause at, 1 for JSON, then each file's name.
// clang-format off
EM_ASYNC_JS(void, AskedInPage, (const char* listPath), {
  const address = new URLSearchParams(window.location.search);
  // ?watch-url=PATH: a replay of this page's own origin (a board that
  // serves the page), fetched and watched as a picked one is.
  const fromUrl = !address.has('watch') && !address.has('verify') && address.has('watch-url');
  const mode = address.has('watch') || fromUrl ? 'watch' : address.has('verify') ? 'verify' : "";
  const lines = [mode, /^[0-9]{1,9}$/.test(address.get('pause-at') || '0') ? address.get('pause-at') : '0',
                 address.has('json') ? '1' : '0'];
  if (mode) {
    const storage = Module.blockwellStorage;
    const id = address.get(mode) || '-';
    FS.mkdir('/picked');
    // The music, which the watcher plays from the folder it runs in.
    FS.writeFile('/picked/endless.mod', FS.readFile('/game/endless.mod'));
    if (fromUrl) {
      try {
        const url = new URL(address.get('watch-url'), window.location.href);
        if (url.origin !== window.location.origin) throw new Error('a replay of another address: ' + url.origin);
        const answer = await fetch(url.href, {credentials: 'same-origin', redirect: 'error'});
        if (!answer.ok) throw new Error('status ' + answer.status);
        // As a picked file is: one byte past the largest replay is enough
        // for the program to refuse it.
        const most = (1 << 20) + 1;
        const reader = answer.body.getReader();
        const parts = [];
        let size = 0;
        while (size < most) {
          const {done, value} = await reader.read();
          if (done) break;
          parts.push(value.subarray(0, most - size));
          size += Math.min(value.length, most - size);
        }
        reader.cancel().catch(() => {});
        const bytes = new Uint8Array(size);
        let at = 0;
        for (const part of parts) {
          bytes.set(part, at);
          at += part.length;
        }
        FS.writeFile('/picked/watched.bwreplay', bytes);
        lines.push('watched.bwreplay');
      } catch (e) {
        console.warn('blockwell: the replay to watch could not be fetched', e);
        Module.blockwellSay('The replay to watch could not be fetched: ' + e.message);
      }
    } else if (storage.db && /^[0-9A-Za-z-]{1,64}$/.test(id)) {
      try {
        const prefix = `/kept/picked/${id}/`;
        const files = storage.db.transaction('FILE_DATA').objectStore('FILE_DATA');
        const entries = await new Promise((resolve, reject) => {
          const r = files.getAll(IDBKeyRange.bound(prefix, prefix + String.fromCharCode(0xffff)));
          r.onsuccess = () => resolve(r.result);
          r.onerror = (event) => {
            event.preventDefault();
            reject(r.error);
          };
        });
        for (const entry of entries) {
          // The file's own name, as a name in one folder: nothing of it can
          // lead elsewhere, nor stand for the music. Cut by characters, not
          // UTF-16 units, so that no pair is split; a lone half of one has no
          // UTF-8 of its own and is written as "_".
          const unfit = (c) => c === '/' || c.charCodeAt(0) < 32 || c.charCodeAt(0) === 92 || (c.length === 1 && c.charCodeAt(0) >= 0xd800 && c.charCodeAt(0) <= 0xdfff);
          let name = [...String(entry.name || 'replay')].slice(0, 80).map((c) => unfit(c) ? '_' : c).join("");
          if (name === '.' || name === '..' || name === 'endless.mod') name = '_' + name;
          let unique = name;
          for (let n = 2; FS.analyzePath('/picked/' + unique).exists; n++) unique = `${name} (${n})`;
          FS.writeFile('/picked/' + unique, storage.bytes(entry) || new Uint8Array(0));
          lines.push(unique);
        }
      } catch (e) {
        console.warn('blockwell: the picked replays could not be read', e);
      }
    }
  }
  FS.writeFile(UTF8ToString(listPath), lines.join(String.fromCharCode(10)) + String.fromCharCode(10));
});
// clang-format on

}  // namespace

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
      asked.What = value == "watch" ? AskedReplays::Watch : value == "verify" ? AskedReplays::Verify : AskedReplays::Play;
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
