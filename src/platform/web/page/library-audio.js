// The page's side of the sound (web_audio.cpp), linked into the program
// with --js-library (see page/library-clock.js).
mergeInto(LibraryManager.library, {
  // 0: open; 1: the browser has no Web Audio; 2: the context would not take
  // the rate. Where there is no AudioWorklet (an address that is not a secure
  // one, an old browser), a ScriptProcessor plays the same blocks on the
  // page's own thread.
  OpenInPage: function(rate, channels) {
    return Asyncify.handleAsync(async () => {
      const Context = window.AudioContext || window.webkitAudioContext;
      if (!Context) return 1;
      let context;
      try {
        context = new Context({sampleRate: rate, latencyHint: 'playback'});
      } catch (e) {
        return 2;
      }
      const sound = {context, channels, sent: 0, played: 0, received: 0, audible: 0, rate: context.sampleRate,
                     startedBy: ['keydown', 'pointerdown', 'pointerup', 'touchend', 'click']};
      try {
        if (!context.audioWorklet || !window.AudioWorkletNode) throw new Error('no AudioWorklet');
        await context.audioWorklet.addModule(new URL('blockwell-audio.js', document.baseURI).href);
        sound.node = new AudioWorkletNode(context, 'blockwell-feed',
                                          {numberOfInputs: 0, numberOfOutputs: 1, outputChannelCount: [channels]});
        sound.node.port.onmessage = (event) => Object.assign(sound, event.data);
        sound.post = (block) => sound.node.port.postMessage(block, [block.buffer]);
        sound.kind = 'AudioWorklet';
      } catch (e) {
        const blocks = [];
        let offset = 0;
        sound.node = context.createScriptProcessor(512, 0, channels);
        sound.node.onaudioprocess = (event) => {
          const out = event.outputBuffer;
          for (let i = 0; i < out.length; i++) {
            const block = blocks[0];
            for (let c = 0; c < out.numberOfChannels; c++) {
              out.getChannelData(c)[i] = block ? block[offset + Math.min(c, channels - 1)] : 0;
            }
            if (!block) continue;
            sound.played++;
            offset += channels;
            if (offset >= block.length) {
              blocks.shift();
              offset = 0;
            }
          }
        };
        sound.post = (block) => {
          blocks.push(block);
          sound.received += block.length / channels;
        };
        sound.kind = 'ScriptProcessor';
      }
      sound.node.connect(context.destination);
      sound.held = false;
      sound.resume = () => {
        if (!sound.held && context.state !== 'running' && context.state !== 'closed') context.resume().catch(() => {});
      };
      // A touch lets the page start sound only at its end (pointerup, touchend),
      // a key or a mouse at its start.
      for (const name of sound.startedBy) window.addEventListener(name, sound.resume, true);
      sound.resume();
      Module.blockwellSound = sound;
      return 0;
    });
  },

  PostSamples: function(samples, count, frames) {
    const sound = Module.blockwellSound;
    if (!sound) return;
    sound.post(HEAPF32.slice(samples >> 2, (samples >> 2) + count));
    sound.sent += frames;
  },

  HoldInPage: function(held) {
    const sound = Module.blockwellSound;
    if (!sound) return;
    sound.held = held !== 0;
    if (sound.held) {
      if (sound.context.state === 'running') sound.context.suspend().catch(() => {});
    } else {
      sound.resume();
    }
  },

  CloseInPage: function() {
    const sound = Module.blockwellSound;
    if (!sound) return;
    for (const name of sound.startedBy) window.removeEventListener(name, sound.resume, true);
    sound.node.disconnect();
    sound.context.close().catch(() => {});
    Module.blockwellSound = null;
  },

});
