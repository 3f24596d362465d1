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
    // Two other ways, each chosen by the page's parameter for its bench
    // alone (bench/web/picture.mjs), measured beside this one and not taken:
    // neither halves what the picture costs the browser. With square
    // pixels, ?picture-path=small keeps the canvas 320 x 200 and has the
    // compositor enlarge it by whole pixels.
    const path = (location.search.match(/[?&]picture-path=(small|fit)(&|$)/) || [])[1];
    // From the size the canvas is shown at.
    picture.fit = () => {
      const box = canvas.getBoundingClientRect();
      const k = path === 'small' && document.body.classList.contains('pixels') ? 1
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
    if (path === 'small') new MutationObserver(picture.fit).observe(document.body, {attributes: true, attributeFilter: ['class']});
    // ?picture-path=fit: the large picture shrunk by the page itself into a
    // canvas exactly as large as it is shown in device pixels, which the
    // compositor copies as it is instead of shrinking it at every frame.
    if (path === 'fit') {
      const large = document.createElement('canvas');
      const largeContext = large.getContext('2d', {alpha: false});
      let shown = [0, 0];
      picture.draw = (first, rows) => {
        const k = picture.scale;
        largeContext.drawImage(source, 0, first, w, rows, 0, first * k, w * k, rows * k);
        picture.context.drawImage(large, 0, 0, canvas.width, canvas.height);
      };
      picture.fit = () => {
        const box = canvas.getBoundingClientRect();
        const ratio = window.devicePixelRatio || 1;
        const k = blockwellPictureScale(box.width, box.height, ratio, w, h);
        const [dw, dh] = shown[0] ? shown : [Math.round(box.width * ratio), Math.round(box.height * ratio)];
        if (k === picture.scale && canvas.width === dw && canvas.height === dh) return;
        picture.scale = k;
        large.width = w * k;
        large.height = h * k;
        largeContext.imageSmoothingEnabled = false;
        canvas.width = Math.max(1, dw);
        canvas.height = Math.max(1, dh);
        picture.context.imageSmoothingEnabled = true;
        picture.context.imageSmoothingQuality = 'low';
        picture.draw(0, h);
      };
      new ResizeObserver((entries) => {
        const size = entries[0].devicePixelContentBoxSize;
        if (size) shown = [size[0].inlineSize, size[0].blockSize];
        picture.fit();
      }).observe(canvas, {box: 'device-pixel-content-box'});
    }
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
      const page = document.documentElement;
      if (page.requestFullscreen) page.requestFullscreen().catch(() => {});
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
