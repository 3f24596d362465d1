// The page's replays, in a small panel opened from the footer's Replays
// button: "Save this game's replay" once a game's replay is written
// (web_replays.cpp hands it over), "Watch a replay" and "Prove replays",
// which take files from a picker (or, to watch, dropped on the page), and
// the last replays kept, each to watch or save. Picked files are stored
// beside the table (/kept/picked/ID/, only the last pick kept), and the page
// starts again with ?watch=ID or ?verify=ID, for the program to play them
// as the desktop's --watch and --verify do.
'use strict';

(() => {
  const links = document.getElementById('links');
  if (!links) return;
  // No replay is larger: a larger file is cut one byte past this, which the
  // program then refuses as larger than any replay.
  const mostBytes = 1 << 20;

  // The footer's one button opens a small panel above it, as Settings does.
  const toggle = document.createElement('button');
  toggle.id = 'replays-button';
  toggle.type = 'button';
  toggle.textContent = 'Replays';
  toggle.setAttribute('aria-expanded', 'false');
  links.prepend(toggle);
  const panel = document.createElement('div');
  panel.id = 'replays';
  panel.hidden = true;
  panel.setAttribute('role', 'group');
  panel.setAttribute('aria-label', 'Replays');
  panel.innerHTML = `
    <div class="replays-buttons"><button id="save-replay" type="button" hidden>Save this game's replay</button>
      <button id="watch-replay" type="button">Watch a replay</button>
      <button id="prove-replays" type="button">Prove replays</button></div>
    <p class="replays-hint">Or drop a .bwreplay file on the page to watch it.</p>
    <p class="replays-hint" id="replays-kept-title">Kept in this browser, the newest first:</p>
    <ul id="replays-kept"></ul>
    <div class="replays-buttons"><button id="replays-close" type="button">Close</button></div>`;
  // In the footer's landmark, where its button is.
  (document.getElementById('bar') || document.body).appendChild(panel);
  const save = document.getElementById('save-replay');
  const watch = document.getElementById('watch-replay');
  const prove = document.getElementById('prove-replays');
  const keptList = document.getElementById('replays-kept');
  // The keys stay the game's.
  for (const b of [toggle, ...panel.querySelectorAll('button')]) b.addEventListener('mousedown', (event) => event.preventDefault());

  const picker = document.createElement('input');
  picker.type = 'file';
  picker.accept = '.bwreplay';
  picker.multiple = true;
  picker.hidden = true;
  picker.id = 'replay-files';
  picker.setAttribute('aria-label', 'Replay files');
  document.body.appendChild(picker);

  const download = (name, contents) => {
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([contents], {type: 'application/octet-stream'}));
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 10000);
  };

  const say = (line) => Module.blockwellSay && Module.blockwellSay(line);

  // This game's replay, as the game wrote it.
  let written = null;
  Module.blockwellReplayWritten = (name, contents) => {
    written = {name, contents};
    save.hidden = false;
    save.title = name;
  };
  save.addEventListener('click', () => written && download(written.name, written.contents));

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
      for (const asked of ['watch', 'watch-url', 'verify', 'pause-at', 'json']) address.searchParams.delete(asked);
      address.searchParams.set(mode, id);
      window.location.assign(address.href);
    } catch (e) {
      console.warn('blockwell: the picked files could not be kept', e);
      say('The picked files could not be kept in this browser\'s storage.');
    }
  };

  // Served by a board (its /api/about says so), each kept replay can be sent
  // to it; the answer is said in the footer, with a link to the game's page.
  // A board marks the page it serves with a cookie, so that a page served
  // anywhere else asks nothing of an address that is not there.
  let board = null;
  if (/(^|;\s*)blockwell-board=1(;|$)/.test(document.cookie)) {
    fetch('/api/about', {credentials: 'same-origin'})
      .then((r) => (r.ok ? r.json() : null))
      .then((about) => {
        if (about && about.name === 'blockwell-board') board = about;
      })
      .catch(() => {});
  }
  const sendToBoard = async (name, contents, button) => {
    button.disabled = true;
    try {
      const r = await fetch('/api/replays', {method: 'POST', body: contents, credentials: 'same-origin',
                                             headers: {'Content-Type': 'application/octet-stream'}});
      const answer = await r.json().catch(() => ({}));
      if (!r.ok || !Number.isSafeInteger(answer.id)) {
        say(`${name}: the board did not take it: ${answer.error || 'status ' + r.status}`);
        return;
      }
      const link = document.createElement('a');
      link.href = `/game/${answer.id}`;
      link.textContent = `game ${answer.id}`;
      Module.blockwellSay && Module.blockwellSay(`${name}: ${answer.already || 'sent to the board'}, `, link);
    } catch (e) {
      say(`${name}: not sent: ${e.message}`);
    } finally {
      button.disabled = false;
    }
  };

  // The replays in the game's folder, which the page keeps: the last ten,
  // each to watch or to save (and to send, on a board).
  const folder = '/game/replays';
  const listKept = () => {
    keptList.textContent = '';
    let names = [];
    try {
      names = FS.readdir(folder).filter((name) => name.endsWith('.bwreplay')).sort().reverse().slice(0, 10);
    } catch (e) {
      // No folder: the program has not started.
    }
    document.getElementById('replays-kept-title').hidden = names.length === 0;
    for (const name of names) {
      const item = document.createElement('li');
      const label = document.createElement('span');
      label.textContent = name;
      const watchIt = document.createElement('button');
      watchIt.type = 'button';
      watchIt.textContent = 'Watch';
      watchIt.setAttribute('aria-label', 'Watch ' + name);
      watchIt.addEventListener('click', () => play([new File([FS.readFile(`${folder}/${name}`)], name)], 'watch'));
      const saveIt = document.createElement('button');
      saveIt.type = 'button';
      saveIt.textContent = 'Save';
      saveIt.setAttribute('aria-label', 'Save ' + name);
      saveIt.addEventListener('click', () => download(name, FS.readFile(`${folder}/${name}`)));
      const buttons = [watchIt, saveIt];
      if (board) {
        const sendIt = document.createElement('button');
        sendIt.type = 'button';
        sendIt.textContent = 'Send to the board';
        sendIt.setAttribute('aria-label', 'Send ' + name + ' to the board');
        sendIt.addEventListener('click', () => sendToBoard(name, FS.readFile(`${folder}/${name}`), sendIt));
        buttons.push(sendIt);
      }
      for (const b of buttons) b.addEventListener('mousedown', (event) => event.preventDefault());
      item.append(label);
      for (const b of buttons) item.append(' ', b);
      keptList.append(item);
    }
  };
  const open = (shown) => {
    if (!shown && panel.contains(document.activeElement)) document.activeElement.blur();
    panel.hidden = !shown;
    toggle.setAttribute('aria-expanded', String(shown));
    if (!shown) return;
    listKept();
    // A keyboard's player is in the panel at once.
    const first = panel.querySelector('button:not([hidden])');
    if (first) first.focus();
    // One panel at a time: they open in one place.
    const settings = document.getElementById('settings');
    if (settings && !settings.hidden) document.getElementById('settings-close').click();
  };
  toggle.addEventListener('click', () => open(panel.hidden));
  document.getElementById('replays-close').addEventListener('click', () => open(false));
  const settingsButton = document.getElementById('settings-button');
  if (settingsButton) settingsButton.addEventListener('click', () => open(false));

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
