// The timeline of a replay being watched, under the picture as a video
// player has it: a slider over the replay's length with the time of play,
// dragged or tapped to seek, buttons ten seconds back and on, and a link to
// the moment for a replay another browser can open. The program tells it
// where the playback stands (web_timeline.cpp); a seek goes back to it.
'use strict';

(() => {
  const bar = document.getElementById('timeline');
  const slider = document.getElementById('timeline-slider');
  const time = document.getElementById('timeline-time');
  const link = document.getElementById('timeline-link');
  // 55 ms a timer tick, as the verdicts count the time of play.
  const TickMs = 55;
  // PgUp and PgDn: ten seconds.
  const StepTicks = 182;
  const shown = (tick) => {
    const seconds = Math.floor((tick * TickMs) / 1000);
    return `${Math.floor(seconds / 60)}:${String(seconds % 60).padStart(2, '0')}`;
  };
  let at = 0;
  let last = 0;
  let dragging = false;
  const say = () => {
    time.textContent = `${shown(at)} / ${shown(last)}`;
  };

  const seek = (tick) => {
    at = Math.max(0, Math.min(last, Math.round(tick) || 0));
    say();
    if (Module._blockwell_seek) Module._blockwell_seek(at);
  };
  slider.addEventListener('input', () => {
    dragging = true;
    seek(Number(slider.value));
  });
  slider.addEventListener('change', () => {
    dragging = false;
    seek(Number(slider.value));
    // The keys are the game's, not the slider's.
    slider.blur();
  });
  slider.addEventListener('keydown', (event) => event.preventDefault());
  document.getElementById('timeline-back').addEventListener('click', () => seek(at - StepTicks));
  document.getElementById('timeline-on').addEventListener('click', () => seek(at + StepTicks));

  // Only a replay with an address of its own (a board's, ?watch-url=) can
  // be opened by another browser: one kept in this browser alone has none.
  const shareable = new URLSearchParams(window.location.search).has('watch-url');
  link.hidden = !shareable;
  link.addEventListener('click', () => {
    const address = new URL(window.location.href);
    if (at > 0) address.searchParams.set('pause-at', String(at));
    else address.searchParams.delete('pause-at');
    const copied = () => {
      link.textContent = 'Link copied';
      setTimeout(() => (link.textContent = 'Copy link to this moment'), 2000);
    };
    if (navigator.clipboard) navigator.clipboard.writeText(address.href).then(copied, () => window.prompt('The link', address.href));
    else window.prompt('The link', address.href);
  });

  Module.blockwellTimeline = (tick, lastTick, paused) => {
    if (tick < 0) {
      document.body.classList.remove('watching');
      return;
    }
    document.body.classList.add('watching');
    bar.classList.toggle('paused', paused);
    last = lastTick;
    slider.max = String(lastTick);
    if (dragging) return;
    at = tick;
    slider.value = String(tick);
    say();
  };
})();
