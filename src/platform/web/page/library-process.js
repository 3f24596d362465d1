// The page's side of the program in the page (web_process.cpp), linked
// into the program with --js-library (see page/library-clock.js).
mergeInto(LibraryManager.library, {
  // The sound device the page's address asks for (?device=N). Only the
  // listed devices are taken; anything else is the default, device 1.
  DeviceFromAddress: function() {
    const asked = new URLSearchParams(window.location.search).get('device');
    if (asked === '0' || asked === '1' || asked === '255') return Number(asked);
    return asked === null ? -1 : -2;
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
