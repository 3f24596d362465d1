// The page's side of the player's settings (web_settings.cpp), linked
// into the program with --js-library (see page/library-clock.js).
mergeInto(LibraryManager.library, {
  // The page's storage, where the browser gives one; nothing where it does
  // not (some private windows): the settings are then the defaults. The text
  // is copied into Text, "" when there is none or it is too large.
  CopyStoredText: function(key, out, size) {
    let text = null;
    try {
      text = window.localStorage.getItem(UTF8ToString(key));
    } catch (e) {
    }
    if (text === null || lengthBytesUTF8(text) >= size) text = "";
    stringToUTF8(text, out, size);
  },

  StoreText: function(key, text) {
    try {
      window.localStorage.setItem(UTF8ToString(key), UTF8ToString(text));
    } catch (e) {
    }
  },

  // What the panel may ask: to check a text (copied into Text) as the desktop
  // checks its file, and to take the text it stored; and the settings' rows,
  // which its fields and its list go by. The panel is told they are there.
  OfferSettings: function(text, size, rows) {
    Module.blockwellSettings = {
      check: (lines) => {
        if (lengthBytesUTF8(lines) >= size) return '0: larger than 64 KiB, so no settings';
        stringToUTF8(lines, text, size);
        return UTF8ToString(_blockwell_check_settings());
      },
      take: () => _blockwell_take_settings(),
      rows: JSON.parse(UTF8ToString(rows)),
    };
    window.dispatchEvent(new Event('blockwell-settings'));
  },

});
