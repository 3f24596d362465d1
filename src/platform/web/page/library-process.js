// The page's side of the program in the page (web_process.cpp), linked
// into the program with --js-library (see page/library-clock.js).
mergeInto(LibraryManager.library, {
  // The sound device the page's address (its search part) asks for
  // (?device=N): -1 for none. Only the listed devices are taken; anything
  // else is -2, and the default, device 1.
  $blockwellDeviceAsked: function(search) {
    const asked = new URLSearchParams(search).get('device');
    if (asked === '0' || asked === '1' || asked === '255') return Number(asked);
    return asked === null ? -1 : -2;
  },

  DeviceFromAddress__deps: ['$blockwellDeviceAsked'],
  DeviceFromAddress: function() {
    return blockwellDeviceAsked(window.location.search);
  },

  ShowEnd: function(code) {
    // The page's own handlers have no program to tell any more.
    Module.blockwellEnded = true;
    document.body.classList.add('ended');
    document.body.dataset.exitCode = String(code);
    const again = document.getElementById('again');
    if (again) again.focus();
  },

});
