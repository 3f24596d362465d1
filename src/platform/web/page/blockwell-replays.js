// The page's replays: "Save this game's replay" once a game's replay is
// written (web_replays.cpp hands it over), and "Watch a replay" and "Prove
// replays", which take files from a picker or dropped on the page. The
// picked files are stored beside the table (/kept/picked/ID/, only the last
// pick kept), and the page starts again with ?watch=ID or ?verify=ID, for
// the program to play them as the desktop's --watch and --verify do.
'use strict';

(() => {
  const links = document.getElementById('links');
  if (!links) return;
  // No replay is larger: a larger file is cut one byte past this, which the
  // program then refuses as larger than any replay.
  const mostBytes = 1 << 20;

  const button = (id, label) => {
    const b = document.createElement('button');
    b.id = id;
    b.type = 'button';
    b.textContent = label;
    // The keys stay the game's.
    b.addEventListener('mousedown', (event) => event.preventDefault());
    links.prepend(b);
    return b;
  };
  const prove = button('prove-replays', 'Prove replays');
  const watch = button('watch-replay', 'Watch a replay');
  const save = button('save-replay', "Save this game's replay");
  save.hidden = true;
  const picker = document.createElement('input');
  picker.type = 'file';
  picker.accept = '.bwreplay';
  picker.multiple = true;
  picker.hidden = true;
  picker.id = 'replay-files';
  picker.setAttribute('aria-label', 'Replay files');
  document.body.appendChild(picker);

  const say = (line) => Module.blockwellSay && Module.blockwellSay(line);

  // This game's replay, as the game wrote it.
  let written = null;
  Module.blockwellReplayWritten = (name, contents) => {
    written = {name, contents};
    save.hidden = false;
    save.title = name;
  };
  save.addEventListener('click', () => {
    if (!written) return;
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([written.contents], {type: 'application/octet-stream'}));
    link.download = written.name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 10000);
  });

  // The files kept, then the page started again to play them.
  const play = async (files, mode) => {
    if (!files.length) return;
    const storage = Module.blockwellStorage;
    if (!storage || !storage.db) {
      say('This browser gives the page no storage: a replay cannot be picked here.');
      return;
    }
    try {
      const picked = [];
      for (const file of files) picked.push({name: file.name, contents: new Uint8Array(await file.slice(0, mostBytes + 1).arrayBuffer())});
      const id = `${Date.now().toString(36)}-${Math.random().toString(36).slice(2, 10)}`;
      const t = storage.db.transaction('FILE_DATA', 'readwrite');
      const kept = t.objectStore('FILE_DATA');
      kept.delete(IDBKeyRange.bound('/kept/picked/', '/kept/picked/\uffff'));
      picked.forEach(({name, contents}, i) => {
        kept.put({timestamp: new Date(), mode: 0o100644, contents, name}, `/kept/picked/${id}/${String(i).padStart(4, '0')}`);
      });
      await new Promise((resolve, reject) => {
        t.oncomplete = resolve;
        t.onabort = () => reject(t.error);
      });
      const address = new URL(window.location.href);
      for (const asked of ['watch', 'verify', 'pause-at', 'json']) address.searchParams.delete(asked);
      address.searchParams.set(mode, id);
      window.location.assign(address.href);
    } catch (e) {
      console.warn('blockwell: the picked files could not be kept', e);
      say('The picked files could not be kept in this browser\'s storage.');
    }
  };

  let mode = 'watch';
  const pick = (asked) => {
    mode = asked;
    picker.value = '';
    picker.click();
  };
  watch.addEventListener('click', () => pick('watch'));
  prove.addEventListener('click', () => pick('verify'));
  picker.addEventListener('change', () => play([...picker.files], mode));

  // A file dropped anywhere on the page is watched.
  const carriesFiles = (event) => event.dataTransfer && [...event.dataTransfer.types].includes('Files');
  document.addEventListener('dragover', (event) => {
    if (!carriesFiles(event)) return;
    event.preventDefault();
    event.dataTransfer.dropEffect = 'copy';
  });
  document.addEventListener('drop', (event) => {
    if (!carriesFiles(event)) return;
    event.preventDefault();
    play([...event.dataTransfer.files], 'watch');
  });
})();
