// The page around the game: its text screen, the buttons, and what the
// program's output and errors look like here.
'use strict';

var Module = (() => {
  const text = document.getElementById('text');
  const write = (line) => {
    text.textContent += line + '\n';
  };

  // A button or a link never keeps the focus: the keys are the game's.
  for (const control of document.querySelectorAll('button, a')) {
    control.addEventListener('mousedown', (event) => event.preventDefault());
  }
  // Full screen is the whole page's: the footer stays, with this button to
  // leave it again and the panels' buttons beside it.
  const full = document.getElementById('full');
  full.addEventListener('click', () => {
    const page = document.documentElement;
    if (document.fullscreenElement) document.exitFullscreen().catch(() => {});
    else if (page.requestFullscreen) page.requestFullscreen().catch(() => {});
  });
  document.addEventListener('fullscreenchange', () => {
    full.textContent = document.fullscreenElement ? 'Leave full screen' : 'Full screen';
  });
  // The footer's panels open just above it, however many lines it takes.
  const bar = document.getElementById('bar');
  new ResizeObserver(() => {
    const above = window.innerHeight - bar.getBoundingClientRect().top;
    document.body.style.setProperty('--above-bar', Math.ceil(above + 4) + 'px');
  }).observe(bar);
  // Device 255 asks for no sound, which ends the program: playing again
  // asks the address for the default instead. After replays watched or
  // proved it is the game again.
  document.getElementById('again').addEventListener('click', () => {
    const address = new URL(window.location.href);
    const asked = ['watch', 'watch-url', 'verify', 'pause-at', 'json'].filter((name) => address.searchParams.has(name));
    if (address.searchParams.get('device') !== '255' && !asked.length) return window.location.reload();
    if (address.searchParams.get('device') === '255') address.searchParams.delete('device');
    for (const name of asked) address.searchParams.delete(name);
    window.location.assign(address.href);
  });

  // The keys are the game's while the focus is on the game (on the page
  // itself), and a control's while it has the focus: Tab then goes from
  // control to control as on any page. F10, which no setting binds, goes
  // from the game to the footer's first button and back; Esc closes an open
  // panel, or leaves the page's controls, and the game has the keys again.
  // Listened to before the game's own listener, which then never hears them.
  const nameField = document.getElementById('name-field');
  const links = document.getElementById('links');
  const onControl = () => {
    const at = document.activeElement;
    return !!at && at !== document.body && at !== document.documentElement && at !== nameField;
  };
  const backToGame = () => {
    if (onControl()) document.activeElement.blur();
  };
  const openPanel = () => document.querySelector('#settings:not([hidden]), #replays:not([hidden])');
  window.addEventListener('keydown', (event) => {
    const plain = !event.ctrlKey && !event.altKey && !event.metaKey;
    if (event.code === 'F10' && plain) {
      event.preventDefault();
      event.stopImmediatePropagation();
      if (event.repeat) return;
      if (onControl()) backToGame();
      else {
        const first = links.querySelector('button, a[href]');
        if (first) first.focus();
      }
      return;
    }
    const panel = openPanel();
    if (event.key === 'Escape' && plain && (panel || onControl())) {
      event.preventDefault();
      event.stopImmediatePropagation();
      if (panel) panel.querySelector('#settings-close, #replays-close').click();
      backToGame();
      return;
    }
    if (onControl()) event.stopImmediatePropagation();
  }, true);

  // The name's field is there only while a name is typed (the game says
  // so by the body's class): at any other time a screen reader finds no
  // text box to fill.
  // What a screen reader says: the game's screen as the game puts it in
  // words (SayScreen), and as the page's state changes, from the body's
  // classes the program sets, a name to type, a replay watched, the end,
  // each once as it begins.
  const said = document.getElementById('said');
  const sayings = [
    ['typing', 'Name entry: type your name for the table, then Enter.'],
    ['watching', 'Watching a replay: Esc leaves it.'],
    ['ended', 'The program has ended.'],
  ];
  const was = new Set();
  const sayScreen = (words) => {
    said.textContent = words;
  };
  new MutationObserver(() => {
    const classes = document.body.classList;
    nameField.hidden = !classes.contains('typing');
    for (const [name, words] of sayings) {
      if (classes.contains(name) && !was.has(name)) said.textContent = words;
      if (classes.contains(name)) was.add(name);
      else was.delete(name);
    }
  }).observe(document.body, {attributes: true, attributeFilter: ['class']});

  // A line of the footer for the player: text, and elements such as a link.
  const notice = document.getElementById('notice');
  const say = (...parts) => {
    const line = document.createElement('span');
    for (const part of parts) line.append(part);
    notice.append(line);
  };

  // The page installs and starts with no network: the worker keeps this
  // build's files (blockwell-worker.js). Only where the browser allows one,
  // a secure address; anywhere else the page works as before, online. Each
  // start looks for a new build, which the next start then runs.
  if ('serviceWorker' in navigator && window.isSecureContext) {
    window.addEventListener('load', () => {
      navigator.serviceWorker.register('blockwell-worker.js')
        .then((registration) => registration.update())
        .catch((e) => console.warn('blockwell: the worker could not be had', e));
    });
  }

  // The program's end drops its call stack by an exception, which ends in
  // whatever the browser was running for it: that is no fault.
  const isEnd = (what) => what && what.name === 'ExitStatus';
  window.addEventListener('unhandledrejection', (event) => {
    if (isEnd(event.reason)) event.preventDefault();
  });
  window.addEventListener('error', (event) => {
    if (isEnd(event.error)) event.preventDefault();
  });

  return {
    canvas: document.getElementById('screen'),
    blockwellSay: say,
    blockwellSayScreen: sayScreen,
    print: write,
    printErr: write,
    onAbort: (what) => {
      write('The program stopped: ' + what);
      document.body.classList.remove('graphics');
      document.body.classList.add('ended');
    },
  };
})();
