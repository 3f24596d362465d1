// The page's side of the clock (web_clock.cpp), linked into the program
// with --js-library: its sleep. Each function here is written as a
// function (not an arrow) and stands alone: Emscripten copies its text
// into the program, so a helper it uses is an entry of its own, named in
// its __deps.
mergeInto(LibraryManager.library, {
  // What a sleep does next, left milliseconds before its end: 'done',
  // 'turn' (one turn of the message channel, then the clock watched), or a
  // timer of that many milliseconds. See SleepInPage.
  $blockwellSleepStep: function(left, precise) {
    if (!precise) return left <= 1 ? 'done' : left;
    return left >= 1.5 ? left - 0.5 : 'turn';
  },

  // A sleep gives the page back to the browser until a moment: keys, the
  // sound and the browser's own work go on meanwhile, and a key ends it from
  // its handler (which is program code itself: that wake comes just after
  // the handler). The sleep unwinds the program's stack and wakes it straight
  // from the timer, the turn or the key that ends it, without a promise's
  // steps between. It returns 1 when a key ended it.
  //
  // A precise sleep sleeps on timers until less than a millisecond and a half
  // is left, then gives the browser one turn of a message channel for what it
  // has waiting (a picture's frame, the sound's messages), and spends the rest
  // watching the clock. A timer's delay is whole milliseconds, so it ends with
  // half a millisecond to one and a half left: room for a timer that comes
  // late, which on a busy machine one in a hundred does by half a millisecond
  // or more. The watch holds this thread, but ends on time where a turn could
  // come late behind the browser's own work. A precise sleep always ends in
  // such a turn, so the next timer is not held back: browsers hold a timer set
  // from within timers, five deep, to 4 ms at least. Any other sleep uses
  // timers alone and may end up to a millisecond early.
  //
  // It unwinds the program's stack, so its name is in the link's
  // ASYNCIFY_IMPORTS (CMakeLists.txt).
  SleepInPage__deps: ['$blockwellSleepStep'],
  SleepInPage: function(until, precise) {
    if (!Module.blockwellTurn) {
      const channel = new MessageChannel();
      const waiting = [];
      channel.port1.onmessage = () => {
        const next = waiting.shift();
        if (next) next();
      };
      Module.blockwellTurn = (next) => {
        waiting.push(next);
        channel.port2.postMessage(0);
      };
    }
    return Asyncify.handleSleep((wakeUp) => {
      let done = false;
      const finish = (byKey) => {
        if (done) return;
        done = true;
        Module.blockwellWake = null;
        wakeUp(byKey);
      };
      Module.blockwellWake = () => queueMicrotask(() => finish(1));
      const watch = () => {
        while (performance.now() < until) {}
        finish(0);
      };
      const step = () => {
        if (done) return;
        const next = blockwellSleepStep(until - performance.now(), precise);
        if (next === 'done')
          finish(0);
        else if (next === 'turn')
          Module.blockwellTurn(watch);
        else
          setTimeout(step, next);
      };
      step();
    });
  },
});
