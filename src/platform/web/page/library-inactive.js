// The page's side of the page put away (web_inactive.cpp), linked into
// the program with --js-library (see page/library-clock.js).
mergeInto(LibraryManager.library, {
  // Tells the program of every change: hidden (the page's visibility, or
  // between pagehide and pageshow), focused, frozen (the lifecycle's freeze
  // and resume, where the browser sends them).
  WatchPage: function() {
    const page = {hidden: document.hidden, frozen: false};
    const tell = () => {
      if (Module.blockwellEnded) return;
      _blockwell_page_state(page.hidden ? 1 : 0, document.hasFocus() ? 1 : 0, page.frozen ? 1 : 0);
    };
    document.addEventListener('visibilitychange', () => {
      page.hidden = document.hidden;
      tell();
    });
    window.addEventListener('pagehide', () => {
      page.hidden = true;
      tell();
    });
    window.addEventListener('pageshow', () => {
      page.hidden = document.hidden;
      tell();
    });
    document.addEventListener('freeze', () => {
      page.frozen = true;
      tell();
    });
    document.addEventListener('resume', () => {
      page.frozen = false;
      tell();
    });
    window.addEventListener('blur', tell);
    window.addEventListener('focus', tell);
    tell();
  },

});
