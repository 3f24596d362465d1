// The page's side of the picture (web_picture.cpp), linked into the
// program with --js-library (see page/library-clock.js).
mergeInto(LibraryManager.library, {
  // How many times as large as w x h the canvas is drawn, shown at width x
  // height CSS pixels with ratio device pixels to one (0 x 0 while it is not
  // shown): the least whole k at least that large each way; a hair's
  // breadth over a whole multiple is that multiple.
  $blockwellPictureScale: function(width, height, ratio, w, h) {
    return Math.max(1, Math.ceil(width * ratio / w - 1e-6), Math.ceil(height * ratio / h - 1e-6));
  },

  // The canvas's size follows the size it is shown at (the window, full
  // screen, the page's zoom): the whole picture is drawn again from the
  // picture kept, with no word to the game.
  StartPictureInPage__deps: ['$blockwellPictureScale'],
  StartPictureInPage: function(w, h) {
    const canvas = document.getElementById('screen');
    const source = document.createElement('canvas');
    source.width = w;
    source.height = h;
    const picture = {
      canvas, source, scale: 1, image: null,
      sourceContext: source.getContext('2d', {alpha: false}),
      context: canvas.getContext('2d', {alpha: false, desynchronized: true}),
    };
    picture.draw = (first, rows) => {
      const k = picture.scale;
      picture.context.drawImage(source, 0, first, w, rows, 0, first * k, w * k, rows * k);
    };
    // The page's bench may ask for the canvas a whole multiple in square
    // pixels too, as it was before, to measure it beside this.
    const wholeAlways = /[?&]picture-path=whole(&|$)/.test(location.search);
    // From the size the canvas is shown at. Square pixels (the page's
    // style shows the canvas a whole number of device pixels to a game
    // pixel, by whole pixels) need no canvas larger than the picture: the
    // compositor's enlarging costs the browser far less than rastering and
    // sending a large canvas at every present.
    picture.fit = () => {
      const box = canvas.getBoundingClientRect();
      const k = document.body.classList.contains('pixels') && !wholeAlways ? 1
        : blockwellPictureScale(box.width, box.height, window.devicePixelRatio || 1, w, h);
      if (k === picture.scale && canvas.width === w * k) return;
      picture.scale = k;
      canvas.width = w * k;
      canvas.height = h * k;
      picture.context.imageSmoothingEnabled = false;
      picture.draw(0, h);
    };
    new ResizeObserver(picture.fit).observe(canvas);
    // The picture setting changed: the page's class for it.
    new MutationObserver(picture.fit).observe(document.body, {attributes: true, attributeFilter: ['class']});
    // The device's pixels change on their own too (a window moved to another
    // screen).
    const watchRatio = () => {
      matchMedia(`(resolution: ${window.devicePixelRatio || 1}dppx)`).addEventListener('change', () => {
        picture.fit();
        watchRatio();
      }, {once: true});
    };
    watchRatio();
    Module.blockwellPicture = picture;
  },

  // Rows first to last of the picture into the canvas.
  PutPicture: function(pixels, w, h, first, last) {
    const picture = Module.blockwellPicture;
    // When the page first showed a picture, for the page's figures.
    if (!Module.blockwellFirstPicture) Module.blockwellFirstPicture = performance.now();
    // The picture takes the pixels straight from the program's memory, with
    // no copy between; the view is made again if that memory was ever
    // replaced by a larger one.
    if (!picture.image || picture.image.data.buffer !== HEAPU8.buffer)
      picture.image = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, pixels, w * h * 4), w, h);
    picture.sourceContext.putImageData(picture.image, 0, 0, 0, first, w, last - first + 1);
    picture.draw(first, last - first + 1);
  },

  // The screen kept awake (Screen Wake Lock) or let go. The browser lets go
  // of it itself while the page is hidden; it is asked for again when the
  // page is back, if it is still wanted.
  KeepAwakeInPage: function(on) {
    let lock = Module.blockwellWakeLock;
    if (!lock) {
      lock = Module.blockwellWakeLock = {wanted: false, sentinel: null, asking: false};
      lock.update = () => {
        if (lock.wanted && !lock.sentinel && !lock.asking && navigator.wakeLock && !document.hidden) {
          lock.asking = true;
          navigator.wakeLock.request('screen').then((sentinel) => {
            lock.asking = false;
            sentinel.addEventListener('release', () => {
              if (lock.sentinel === sentinel) lock.sentinel = null;
            });
            lock.sentinel = sentinel;
            lock.update();
          }, () => (lock.asking = false));
        } else if (!lock.wanted && lock.sentinel) {
          const sentinel = lock.sentinel;
          lock.sentinel = null;
          sentinel.release().catch(() => {});
        }
      };
      document.addEventListener('visibilitychange', lock.update);
    }
    lock.wanted = on !== 0;
    lock.update();
  },

  ToggleFullScreenInPage: function() {
    if (document.fullscreenElement) {
      document.exitFullscreen().catch(() => {});
    } else {
      const stage = document.getElementById('stage');
      if (stage.requestFullscreen) stage.requestFullscreen().catch(() => {});
    }
  },

  // The file becomes a download, and is gone from the page's own files.
  OfferFile: function(path, name) {
    const file = UTF8ToString(path);
    const bytes = FS.readFile(file);
    FS.unlink(file);
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([bytes], {
      type:
        'image/png'
    }));
    link.download = UTF8ToString(name);
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 10000);
  },

});
