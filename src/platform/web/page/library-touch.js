// The page's side of its own buttons (web_touch.cpp), linked into the
// program with --js-library (see page/library-clock.js).
mergeInto(LibraryManager.library, {
  // What the name field's text now takes of the text sent before: how many
  // characters to take back (Backspace each) and the characters to type
  // after, as the code points they are. Only printable ASCII reached the
  // game (blockwell_type drops the rest), so only those are taken back: an
  // emoji typed and deleted leaves the letters before it alone.
  $blockwellTypedChange: function(sent, now) {
    let same = 0;
    while (same < sent.length && same < now.length && sent[same] === now[same]) same++;
    const reached = (c) => c >= 32 && c <= 126;
    const points = (text) => Array.from(text, (c) => c.codePointAt(0));
    return {erase: points(sent.slice(same)).filter(reached).length, add: points(now.slice(same))};
  },

  // Whether a key event is the name field's own (a phone's keyboard types
  // there, and Android's send keyCode 229 or no key at all): only the
  // others are a keyboard's, which hide the page's buttons.
  $blockwellIsFieldKey: function(event, field) {
    return event.target === field || event.keyCode === 229 || event.key === 'Unidentified';
  },

  // The layer's own state: which input came last, the name field. A press
  // keeps the focus and the page still (no scrolling, zooming or selecting),
  // and holds its pointer, so a finger slid off the button still lets it go.
  StartTouchInPage__deps: ['$blockwellTypedChange', '$blockwellIsFieldKey'],
  StartTouchInPage: function() {
    const body = document.body;
    const field = document.getElementById('name-field');
    const typeName = document.getElementById('type-name');
    const isOwnKey = (event) => blockwellIsFieldKey(event, field);
    window.addEventListener('keydown', (event) => {
      if (event.isTrusted && !isOwnKey(event)) body.classList.add('keys');
    }, true);
    window.addEventListener('pointerdown', (event) => {
      if (event.pointerType === 'touch' || event.pointerType === 'pen') body.classList.remove('keys');
    }, true);
    // What is in the field and not yet typed into the game: a keyboard's
    // word being composed grows there, and only what it adds or takes away
    // reaches the game.
    let sent = "";
    let composing = false;
    const take = () => {
      const now = field.value;
      const change = blockwellTypedChange(sent, now);
      for (let i = 0; i < change.erase; i++) _blockwell_type(8);
      for (const c of change.add) _blockwell_type(c);
      sent = now;
      if (!composing) field.value = sent = "";
    };
    field.addEventListener('compositionstart', () => (composing = true));
    field.addEventListener('compositionend', () => {
      composing = false;
      take();
    });
    field.addEventListener('input', (event) => {
      if (Module.blockwellEnded) return;
      if (event.inputType === 'insertLineBreak' || event.inputType === 'insertParagraph') {
        _blockwell_type(13);
        field.value = sent = "";
        return;
      }
      take();
    });
    typeName.addEventListener('click', () => field.focus({preventScroll: true}));
    Module.blockwellTouch = {
      typing: (on) => {
        body.classList.toggle('typing', on);
        for (const b of document.querySelectorAll('[data-button]')) {
          if (b.dataset.button !== 'enter') b.setAttribute('aria-disabled', on ? 'true' : 'false');
        }
        if (!on) {
          field.value = sent = "";
          field.blur();
        }
      },
      // A controller was used: the page's buttons give way to the picture.
      keys: () => body.classList.add('keys'),
    };
  },

  BindButton: function(index, name) {
    const button = document.querySelector(`[data-button="${UTF8ToString(name)}"]`);
    if (!button) return;
    let pointer = null;
    const down = () => {
      button.classList.add('pressed');
      if (!Module.blockwellEnded) _blockwell_touch(index, 1);
    };
    const up = () => {
      pointer = null;
      button.classList.remove('pressed');
      if (!Module.blockwellEnded) _blockwell_touch(index, 0);
    };
    button.addEventListener('pointerdown', (event) => {
      event.preventDefault();
      if (pointer !== null) return;
      pointer = event.pointerId;
      try {
        button.setPointerCapture(pointer);
      } catch (e) {
      }
      down();
    });
    for (const name of ['pointerup', 'pointercancel', 'lostpointercapture']) {
      button.addEventListener(name, (event) => {
        if (event.pointerId === pointer) up();
      });
    }
    // A screen reader's or a keyboard's press comes as a click alone.
    button.addEventListener('click', (event) => {
      if (event.detail !== 0 || pointer !== null) return;
      down();
      up();
    });
    button.addEventListener('contextmenu', (event) => event.preventDefault());
  },

});
