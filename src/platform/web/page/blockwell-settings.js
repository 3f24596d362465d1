// The page's settings panel: the music's volume, the picture, pause while
// the page is hidden, and the player's own keys and buttons as the lines of
// a blockwell.ini. Kept in the page's storage as the text of one; the game
// checks a text as the desktop checks its file (Module.blockwellSettings,
// web_settings.cpp) and takes it at once. The picture's kind is the page's
// own style, set here.
'use strict';

// The binding rule of the panel's list of keys and buttons: a line the list
// keeps as it was written (blank, a comment, a key.* or pad.* line, or a
// line of no setting, which the game's check then names), as against a
// line of another setting, which belongs to a field above. A plain
// function of the page, for tests/web/unit/ to load without one.
function blockwellListKeeps(line) {
  const name = line.split('=')[0].trim();
  return line.trim() === '' || line.trim().startsWith('#') || name.startsWith('key.') || name.startsWith('pad.') || !line.includes('=');
}

(() => {
  const storageKey = 'blockwell.ini';
  const button = document.getElementById('settings-button');
  const canvas = document.getElementById('screen');
  const stage = document.getElementById('stage');
  if (!button || !canvas || !stage) return;

  const panel = document.createElement('form');
  panel.id = 'settings';
  panel.hidden = true;
  panel.setAttribute('aria-label', 'Settings');
  panel.innerHTML = `
    <label>Music volume <input id="settings-volume" type="range" min="0" max="100" step="1">
      <output id="settings-volume-shown"></output></label>
    <label>Picture <select id="settings-picture">
      <option value="smooth">smooth, 4:3</option><option value="pixels">square pixels</option></select></label>
    <label><input id="settings-pause" type="checkbox"> Pause while the page is hidden</label>
    <label><input id="settings-motion" type="checkbox"> Reduce motion: the title's and the backgrounds' colours move slowly</label>
    <label for="settings-lists">Keys and buttons of your own, a line each:</label>
    <textarea id="settings-lists" rows="6" spellcheck="false" autocomplete="off"
      placeholder="key.left = A&#10;key.turn = W&#10;pad.turn = leftshoulder"></textarea>
    <p class="settings-hint">Actions: <span id="settings-actions"></span>. Keys by SDL's names (A, Left, Keypad 4, F5), buttons too (a, b, x, y, leftshoulder).
      They add to the game's own keys.</p>
    <pre id="settings-said" aria-live="polite"></pre>
    <div class="settings-buttons"><button id="settings-keep" type="submit">Keep</button>
      <button id="settings-close" type="button">Close</button></div>`;
  // In the footer's landmark, where its button is.
  (document.getElementById('bar') || document.body).appendChild(panel);
  const field = (id) => document.getElementById(id);
  const volume = field('settings-volume');
  const picture = field('settings-picture');
  const pause = field('settings-pause');
  const motion = field('settings-motion');
  const lists = field('settings-lists');
  const said = field('settings-said');

  const stored = () => {
    try {
      return window.localStorage.getItem(storageKey) || '';
    } catch (e) {
      return '';
    }
  };
  const store = (text) => {
    try {
      window.localStorage.setItem(storageKey, text);
      return true;
    } catch (e) {
      return false;
    }
  };

  // Reduce motion is the page's own, kept beside the text (no line of a
  // blockwell.ini, which the desktop would not take): "yes" or "no", and
  // until the player chooses, what the device asks for.
  const motionKey = 'blockwell.reduce-motion';
  const deviceReduces = window.matchMedia ? window.matchMedia('(prefers-reduced-motion: reduce)') : null;
  const reduceMotion = () => {
    let kept = null;
    try {
      kept = window.localStorage.getItem(motionKey);
    } catch (e) {
      kept = null;
    }
    if (kept === 'yes' || kept === 'no') return kept === 'yes';
    return !!(deviceReduces && deviceReduces.matches);
  };
  // Only what is shown is slowed (web_picture.cpp): the game and a
  // replay's play are the same either way.
  const takeMotion = (on) => {
    Module.blockwellReduceMotion = on;
    if (!Module._blockwell_reduce_motion) return;
    try {
      Module._blockwell_reduce_motion(on ? 1 : 0);
    } catch (e) {
      // The program has ended.
    }
  };
  takeMotion(reduceMotion());
  if (deviceReduces && deviceReduces.addEventListener) deviceReduces.addEventListener('change', () => takeMotion(reduceMotion()));

  // The settings' rows, as the game hands them over (web_settings.cpp):
  // each name, kind and default. Until the game has started there are none.
  const rows = () => (Module.blockwellSettings && Module.blockwellSettings.rows) || [];
  const defaultOf = (name) => (rows().find((row) => row.name === name) || {default: ''}).default;

  // The text as the panel shows it: the three settings of its fields, and
  // the rest of the lines (the lists, comments) as they were written.
  const fieldNames = ['music_volume', 'picture', 'pause_when_inactive'];
  const nameOf = (line) => line.split('=')[0].trim();
  const valueOf = (text, name, otherwise) => {
    for (const line of text.split('\n')) if (nameOf(line) === name && line.includes('=')) return line.split('=').slice(1).join('=').trim();
    return otherwise;
  };
  const show = (text) => {
    // The actions a list may bind, in the rows' order.
    field('settings-actions').textContent = rows()
      .filter((row) => row.kind === 'keys')
      .map((row) => row.name.slice('key.'.length))
      .join(', ');
    volume.value = valueOf(text, 'music_volume', defaultOf('music_volume'));
    field('settings-volume-shown').textContent = volume.value;
    picture.value = valueOf(text, 'picture', defaultOf('picture')).toLowerCase() === 'pixels' ? 'pixels' : 'smooth';
    pause.checked = valueOf(text, 'pause_when_inactive', defaultOf('pause_when_inactive')).toLowerCase() !== 'no';
    motion.checked = reduceMotion();
    lists.value = text
      .split('\n')
      .filter((line) => !fieldNames.includes(nameOf(line)))
      .join('\n')
      .replace(/^\n+|\n+$/g, '');
  };

  // Square pixels: each k x k device pixels, k the largest whole number
  // that fits in the stage; too small a stage keeps the smooth picture.
  let pixels = false;
  const fit = () => {
    canvas.style.width = canvas.style.height = '';
    document.body.classList.toggle('pixels', pixels);
    if (!pixels) return;
    const box = stage.getBoundingClientRect();
    const ratio = window.devicePixelRatio || 1;
    const k = Math.floor(Math.min((box.width * ratio) / 320, (box.height * ratio) / 200));
    if (k < 1) return;
    canvas.style.width = (320 * k) / ratio + 'px';
    canvas.style.height = (200 * k) / ratio + 'px';
  };
  new ResizeObserver(fit).observe(stage);
  window.addEventListener('resize', fit);

  // Keeps the text: the fields' three lines first, then the lists. A line
  // of the lists that is no key or button line belongs to a field above.
  const keep = () => {
    const own = [];
    const notes = [];
    lists.value.split('\n').forEach((line, i) => {
      if (blockwellListKeeps(line)) {
        own.push(line);
      } else {
        notes.push(`line ${i + 1}: only key and pad lines go here; ${nameOf(line)} is not one, and is left out`);
        own.push('# ' + line);
      }
    });
    const head = [`music_volume = ${volume.value}`, `picture = ${picture.value}`, `pause_when_inactive = ${pause.checked ? 'yes' : 'no'}`];
    const text = head.concat(own).join('\n') + '\n';
    const game = Module.blockwellSettings;
    let checked = '';
    try {
      checked = game ? game.check(text) : '';
    } catch (e) {
      checked = '';
    }
    for (const line of checked.split('\n')) {
      const at = line.indexOf(': ');
      if (at < 0) continue;
      notes.push(`line ${Number(line.slice(0, at)) - head.length}: ${line.slice(at + 2)}`);
    }
    if (!store(text)) notes.push('This browser gives the page no storage: the settings are not kept.');
    // The device's choice is followed again when the box says what it asks.
    try {
      if (motion.checked === !!(deviceReduces && deviceReduces.matches)) window.localStorage.removeItem(motionKey);
      else window.localStorage.setItem(motionKey, motion.checked ? 'yes' : 'no');
    } catch (e) {
      // Said above: nothing is kept.
    }
    // Taken for this visit even where nothing is kept.
    takeMotion(motion.checked);
    try {
      if (game) game.take();
    } catch (e) {
      // The program has ended: the next visit takes them.
    }
    pixels = picture.value === 'pixels';
    fit();
    said.textContent = notes.length ? notes.join('\n') : 'Kept.';
    said.classList.toggle('faults', notes.length > 0);
  };

  // Opened before the game has started, the panel waits for the rows.
  let waiting = false;
  window.addEventListener('blockwell-settings', () => {
    if (waiting) open(true);
  });
  const open = (shown) => {
    waiting = shown && rows().length === 0;
    if (waiting) return;
    panel.hidden = !shown;
    button.setAttribute('aria-expanded', String(shown));
    if (shown) {
      show(stored());
      said.textContent = '';
      // A keyboard's player is in the panel at once.
      volume.focus();
    } else if (panel.contains(document.activeElement)) {
      // The keys are the game's again.
      document.activeElement.blur();
    }
  };
  button.addEventListener('click', () => open(panel.hidden));
  field('settings-close').addEventListener('click', () => open(false));
  volume.addEventListener('input', () => (field('settings-volume-shown').textContent = volume.value));
  panel.addEventListener('submit', (event) => {
    event.preventDefault();
    keep();
    document.activeElement.blur();
  });

  // The page's style as the stored text says, from the start; a text that
  // leaves the picture unset takes the row's default once the game is there.
  const styleOf = (text) => {
    pixels = valueOf(text, 'picture', defaultOf('picture')).toLowerCase() === 'pixels';
    fit();
  };
  window.addEventListener('blockwell-settings', () => styleOf(stored()));
  styleOf(stored());
})();
