// The page's audio worklet: plays the chunks of 16-bit stereo frames the show mixes (in
// order, silence when none is there) and reports how many frames it has played in all,
// the clock the show's tick is counted from; a worklet made after a pause counts on from the
// frames played before (processorOptions.played). 'hold' stops it at its next frame: it
// plays nothing more and reports where it stopped.
class HumppaAudio extends AudioWorkletProcessor {
  constructor(options) {
    super();
    this.queue = [];
    this.offset = 0;  // frames of queue[0] already played
    this.played = (options && options.processorOptions && options.processorOptions.played) || 0;
    this.reported = this.played;
    this.held = false;
    this.port.onmessage = (e) => {
      if (e.data === 'hold') {
        this.held = true;
        this.report();
      } else if (e.data === 'flush') {
        for (const chunk of this.queue) this.played += chunk.length / 2;
        this.played -= this.offset;
        this.queue = [];
        this.offset = 0;
        this.report();
      } else {
        this.queue.push(e.data);
      }
    };
  }

  report() {
    this.reported = this.played;
    this.port.postMessage({played: this.played, held: this.held});
  }

  process(inputs, outputs) {
    if (this.held) return true;
    const left = outputs[0][0], right = outputs[0][1] || left;
    let i = 0;
    while (i < left.length && this.queue.length) {
      const chunk = this.queue[0];
      const frames = Math.min(left.length - i, chunk.length / 2 - this.offset);
      for (let k = 0, at = 2 * this.offset; k < frames; k++, at += 2) {
        left[i + k] = chunk[at] / 32768;
        right[i + k] = chunk[at + 1] / 32768;
      }
      i += frames;
      this.offset += frames;
      this.played += frames;
      if (2 * this.offset >= chunk.length) {
        this.queue.shift();
        this.offset = 0;
      }
    }
    // Every 256 frames (5.3 ms): the tick's jitter stays well under a quarter tick.
    if (this.played - this.reported >= 256) this.report();
    return true;
  }
}

registerProcessor('humppa-audio', HumppaAudio);
