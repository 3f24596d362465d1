// The page around the game: its text screen, the buttons, and what the
// program's output and errors look like here.
'use strict';

var Module = (() => {
  const text = document.getElementById('text');
  const write = (line) => {
    text.textContent += line + '\n';
  };
  const stage = document.getElementById('stage');

  // A button or a link never keeps the focus: the keys are the game's.
  for (const control of document.querySelectorAll('button, a')) {
    control.addEventListener('mousedown', (event) => event.preventDefault());
  }
  document.getElementById('full').addEventListener('click', () => {
    if (document.fullscreenElement) document.exitFullscreen().catch(() => {});
    else if (stage.requestFullscreen) stage.requestFullscreen().catch(() => {});
  });
  document.getElementById('again').addEventListener('click', () => window.location.reload());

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
    print: write,
    printErr: write,
    onAbort: (what) => {
      write('The program stopped: ' + what);
      document.body.classList.remove('graphics');
      document.body.classList.add('ended');
    },
  };
})();
