// The game's sound on the audio thread: the page posts blocks of samples,
// interleaved, and this plays them at the context's own rate. When the page
// falls behind, silence fills the gap rather than a stale block repeating.
class BlockwellFeed extends AudioWorkletProcessor {
  constructor(options) {
    super();
    this.channels = options.outputChannelCount[0];
    this.blocks = [];
    this.offset = 0;
    // Frames played and received; the page sizes its blocks by the first,
    // the tests look at the others.
    this.played = 0;
    this.received = 0;
    this.audible = 0;
    this.fine = 0;  // samples between the PC speaker's 64 steps
    this.quanta = 0;
    this.port.onmessage = (event) => {
      const block = event.data;
      this.blocks.push(block);
      const frames = block.length / this.channels;
      this.received += frames;
      for (let i = 0; i < block.length; i += this.channels) {
        if (block[i] !== 0 || block[i + this.channels - 1] !== 0) this.audible++;
      }
      for (let i = 0; i < block.length; i++) {
        if (block[i] * 32 !== Math.round(block[i] * 32)) this.fine++;
      }
    };
  }

  process(inputs, outputs) {
    const out = outputs[0];
    const frames = out[0].length;
    for (let i = 0; i < frames; i++) {
      const block = this.blocks[0];
      if (!block) break;
      for (let c = 0; c < out.length; c++) out[c][i] = block[this.offset + Math.min(c, this.channels - 1)];
      this.offset += this.channels;
      this.played++;
      if (this.offset >= block.length) {
        this.blocks.shift();
        this.offset = 0;
      }
    }
    // The page hears how far the output is every 8 blocks (about 100 ms):
    // often enough to keep its lead, seldom enough to leave its thread alone.
    if (++this.quanta % 8 !== 0) return true;
    this.port.postMessage({
      played: this.played, received: this.received, audible: this.audible, fine: this.fine,
      channels: this.channels, rate: sampleRate,
    });
    return true;
  }
}

registerProcessor('blockwell-feed', BlockwellFeed);
