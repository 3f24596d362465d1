// The page's side of the table kept in the browser (web_files.cpp),
// linked into the program with --js-library (see page/library-clock.js).
mergeInto(LibraryManager.library, {
  // A moment of the local time as YYYYMMDD-HHMMSS, for the names of kept
  // files.
  $blockwellStamp: function(d) {
    const two = (n) => String(n).padStart(2, '0');
    return `${d.getFullYear()}${two(d.getMonth() + 1)}${two(d.getDate())}-` +
           `${two(d.getHours())}${two(d.getMinutes())}${two(d.getSeconds())}`;
  },

  // The storage: its database, the lock, and the stored table read and
  // written whole. Every step may fail (storage full, taken away, a private
  // window), which the callers hear as a rejected promise.
  MakeStorage: function() {
    const key = '/kept/his.dat';
    const store = 'FILE_DATA';
    const storage = {db: null, release: null};
    // An IndexedDB request as a promise of its result (the replays' too).
    const request = storage.request = (r) => new Promise((resolve, reject) => {
      r.onsuccess = () => resolve(r.result);
      r.onerror = (event) => {
        event.preventDefault();
        reject(r.error);
      };
    });
    storage.open = async () => {
      if (typeof indexedDB === 'undefined' || !indexedDB) throw new Error('no IndexedDB');
      const open = indexedDB.open('/kept', 21);
      open.onupgradeneeded = () => {
        const files = open.result.objectStoreNames.contains(store) ? open.transaction.objectStore(store)
                                                                   : open.result.createObjectStore(store);
        if (!files.indexNames.contains('timestamp')) files.createIndex('timestamp', 'timestamp', {unique: false});
      };
      storage.db = await request(open);
    };
    // Waits for the lock of every tab of the page; held until release().
    storage.lock = () => new Promise((granted, refused) => {
      if (!navigator.locks) return granted();
      navigator.locks.request('blockwell his.dat', () => new Promise((release) => {
        storage.release = release;
        granted();
      })).catch(refused);
    });
    storage.unlock = () => {
      if (storage.release) storage.release();
      storage.release = null;
    };
    storage.read = (name) => request(storage.db.transaction(store).objectStore(store).get(name || key));
    // Done when the browser has it for good, not merely queued.
    storage.write = (contents, name) => new Promise((resolve, reject) => {
      const t = storage.db.transaction(store, 'readwrite', {durability: 'strict'});
      t.objectStore(store).put({timestamp: new Date(), mode: 0o100644, contents}, name || key);
      t.oncomplete = () => resolve();
      t.onabort = t.onerror = () => reject(t.error || new Error('the write was not done'));
    });
    // The stored bytes, or null for a record that holds none.
    storage.bytes = (entry) => entry && ArrayBuffer.isView(entry.contents)
      ? new Uint8Array(entry.contents.buffer, entry.contents.byteOffset, entry.contents.byteLength) : null;
    Module.blockwellStorage = storage;
  },

  // The table from the storage into the game's folder, under the lock. A
  // first visit stores a blank table. A stored table that cannot be read (cut
  // shorter than a blank one, or no bytes at all) is kept aside under a dated
  // name, offered for download, and a blank table takes its place, as the
  // desktop's launcher does with a short his.dat. 1 when the table is kept,
  // 0 when the browser gives no storage.
  StartStorage__deps: ['$blockwellStamp'],
  StartStorage: function(blankPath, tablePath) {
    return Asyncify.handleAsync(async () => {
      const storage = Module.blockwellStorage;
      const blank = FS.readFile(UTF8ToString(blankPath));
      const table = UTF8ToString(tablePath);
      try {
        await storage.open();
        await storage.lock();
      } catch (e) {
        FS.writeFile(table, blank);
        return 0;
      }
      try {
        const entry = await storage.read();
        const bytes = storage.bytes(entry);
        if (bytes && bytes.length >= blank.length) {
          FS.writeFile(table, bytes);
          return 1;
        }
        if (entry !== undefined) {
          const name = 'his.dat.broken-' + blockwellStamp(new Date());
          let what = bytes;
          if (!what) {
            let text;
            try {
              text = JSON.stringify(entry);
            } catch (e) {
            }
            what = new TextEncoder().encode(text === undefined ? String(entry) : text);
          }
          await storage.write(what, '/kept/' + name);
          const link = document.createElement('a');
          link.href = URL.createObjectURL(new Blob([what], {type: 'application/octet-stream'}));
          link.download = name;
          link.textContent = name;
          Module.blockwellSay(bytes ? `The stored table was shorter than a table (${bytes.length} bytes); kept aside as `
                                    : 'The stored table held no bytes; kept aside as ', link, ', and a blank one made.');
        }
        await storage.write(blank);
        FS.writeFile(table, blank);
        return 1;
      } catch (e) {
        console.warn('blockwell: the stored table could not be read or written', e);
        FS.writeFile(table, blank);
        return 0;
      } finally {
        storage.unlock();
      }
    });
  },

  // Waits for the lock, then puts the table as stored now in place of the
  // game's copy (a table another tab saved meanwhile). A record that holds no
  // bytes leaves the game's copy as it is.
  LockInPage: function(tablePath) {
    return Asyncify.handleAsync(async () => {
      const storage = Module.blockwellStorage;
      try {
        await storage.lock();
        const bytes = storage.bytes(await storage.read());
        if (bytes) FS.writeFile(UTF8ToString(tablePath), bytes);
      } catch (e) {
        console.warn('blockwell: the stored table could not be read again', e);
      }
    });
  },

  // The game's copy into the storage, then the lock let go. 0 when it is
  // stored.
  StoreInPage: function(tablePath) {
    return Asyncify.handleAsync(async () => {
      const storage = Module.blockwellStorage;
      try {
        await storage.write(FS.readFile(UTF8ToString(tablePath)));
        return 0;
      } catch (e) {
        console.warn('blockwell: the table could not be stored', e);
        return 1;
      } finally {
        storage.unlock();
      }
    });
  },

});
