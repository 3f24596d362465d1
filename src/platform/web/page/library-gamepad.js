// The page's side of the game controllers (web_gamepad.cpp), linked into
// the program with --js-library (see page/library-clock.js).
mergeInto(LibraryManager.library, {
  // A stick's axis as the program takes it: the browser's -1 .. 1 (any
  // number, or none) as a whole -1000 .. 1000.
  $blockwellPadAxis: function(value) {
    return Math.round(Math.max(-1, Math.min(1, value || 0)) * 1000);
  },

  // Looks at every controller once a frame while one is there, and tells the
  // program of each button and stick that changed. A controller unplugged
  // lets go of whatever it held.
  WatchGamepads__deps: ['$blockwellPadAxis'],
  WatchGamepads: function(buttons) {
    const seen = new Map();
    let looking = false;
    const tell = (pad, state, index, down) => {
      if (state.buttons[index] === down) return;
      state.buttons[index] = down;
      if (down && Module.blockwellTouch) Module.blockwellTouch.keys();
      if (!Module.blockwellEnded) _blockwell_pad_button(pad, index, down ? 1 : 0);
    };
    const tellStick = (pad, state, x, y) => {
      if (state.x === x && state.y === y) return;
      state.x = x;
      state.y = y;
      if (Module.blockwellEnded) return;
      if (_blockwell_pad_stick(pad, x, y) && Module.blockwellTouch) Module.blockwellTouch.keys();
    };
    const letGo = (index) => {
      const state = seen.get(index);
      if (!state) return;
      for (let b = 0; b < buttons; b++) tell(index, state, b, false);
      tellStick(index, state, 0, 0);
      seen.delete(index);
    };
    const look = () => {
      const pads = navigator.getGamepads ? Array.from(navigator.getGamepads()) : [];
      const present = new Set();
      for (const pad of pads) {
        if (!pad || !pad.connected || pad.mapping !== 'standard') continue;
        present.add(pad.index);
        let state = seen.get(pad.index);
        if (!state) seen.set(pad.index, state = {buttons: [], x: 0, y: 0});
        for (let b = 0; b < buttons && b < pad.buttons.length; b++) tell(pad.index, state, b, pad.buttons[b].pressed);
        const axis = (i) => blockwellPadAxis(pad.axes[i]);
        tellStick(pad.index, state, axis(0), axis(1));
      }
      for (const index of Array.from(seen.keys())) if (!present.has(index)) letGo(index);
      looking = present.size > 0;
      if (looking) requestAnimationFrame(look);
    };
    const start = () => {
      if (!looking) {
        looking = true;
        requestAnimationFrame(look);
      }
    };
    window.addEventListener('gamepadconnected', start);
    window.addEventListener('gamepaddisconnected', (event) => letGo(event.gamepad.index));
    // One plugged in before the page opened (browsers tell of it at its
    // first press, some at once).
    if (navigator.getGamepads && Array.from(navigator.getGamepads()).some((pad) => pad && pad.connected)) start();
  },

});
