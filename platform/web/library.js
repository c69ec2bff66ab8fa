// The JavaScript half of the web backends (an emscripten --js-library): the canvas, the
// browser's calls of the program's rounds, the audio worklet's queue and clock, and what the
// page is told. index.html sets Module.canvas, Module.humppaAudio and Module.humppaPage.
mergeInto(LibraryManager.library, {
  // `asked` counts the asks for a round: an ask made void by a later one (or by a round that
  // ran for another reason) does nothing when its time comes. `woken`: a wake waits.
  $humppaLoop: {asked: 0, woken: false, channel: null, zero: null},
  $humppaRound__deps: ['$humppaLoop', '$callUserCallback'],
  $humppaRound: function(refresh) {
    humppaLoop.asked++;
    humppaLoop.woken = false;
    // The runtime's wrapper takes the program's exit, thrown out of the round at its end.
    callUserCallback(function() { _humppa_page_round(refresh); });
  },

  humppa_page_present: function(rgba, width, height) {
    var canvas = Module.canvas;
    if (canvas.width != width || canvas.height != height) {
      canvas.width = width;
      canvas.height = height;
    }
    var context = Module.humppaContext || (Module.humppaContext = canvas.getContext('2d', {alpha: false}));
    var image = Module.humppaImage;
    if (!image || image.width != width || image.height != height)
      image = Module.humppaImage = context.createImageData(width, height);
    image.data.set(HEAPU8.subarray(rgba, rgba + width * height * 4));
    context.putImageData(image, 0, 0);
    if (Module.humppaPage) Module.humppaPage.presented();
  },

  // The next round at a refresh (a hidden page gets none, so a timer stands in), after `ms`,
  // or at once after what waits: a zero wait goes through a message port, which the browser
  // does not hold back as it does short timers.
  humppa_page_next_round__deps: ['$humppaLoop', '$humppaRound'],
  humppa_page_next_round: function(ms, refresh) {
    var loop = humppaLoop, asked = ++loop.asked;
    var run = function() { if (loop.asked === asked) humppaRound(refresh); };
    if (refresh) {
      requestAnimationFrame(run);
      setTimeout(run, 100);
    } else if (ms > 0) {
      setTimeout(run, ms);
    } else {
      if (!loop.channel) {
        loop.channel = new MessageChannel();
        loop.channel.port1.onmessage = function() { var r = loop.zero; loop.zero = null; if (r) r(); };
      }
      loop.zero = run;
      loop.channel.port2.postMessage(0);
    }
  },

  // A round once the running code (a key callback, a control) has returned.
  humppa_page_wake__deps: ['$humppaLoop', '$humppaRound'],
  humppa_page_wake: function() {
    if (humppaLoop.woken) return;
    humppaLoop.woken = true;
    Promise.resolve().then(function() { if (humppaLoop.woken) humppaRound(0); });
  },

  humppa_page_toggle_fullscreen: function() {
    if (Module.humppaPage) Module.humppaPage.toggleFullscreen();
  },

  humppa_page_line: function(line) {
    if (Module.humppaPage) Module.humppaPage.line(UTF8ToString(line));
  },

  humppa_page_exit: function(status) {
    if (Module.humppaPage) Module.humppaPage.ended(status);
  },

  // The player's timeline for the control bar: "Name tick,Name tick,..." and its length.
  humppa_page_timeline: function(marks, length) {
    if (Module.humppaPage) Module.humppaPage.timeline(UTF8ToString(marks), length);
  },

  // The audio: the page made the context and the worklet node at the click that started
  // the show. Chunks of mixed frames are queued to the worklet, about 0.17 s ahead; it
  // reports the frames it has played, and a report that brings ticks runs a round. What is queued and not
  // yet played is also kept here, so that a pause can close the audio context (a suspended
  // one still costs the browser a few per cent of a core) and a new one go on from the frame
  // where the old one stopped.
  $humppaAudio: {running: false, queued: 0, played: 0, kept: [], held: false, closing: null},
  humppa_audio_open__deps: ['$humppaAudio', '$humppaRound'],
  humppa_audio_open: function() {
    var audio = Module.humppaAudio;
    if (!audio || !audio.node) return 0;
    var chunk = 1024, ahead = 8192;
    humppaAudio.feed = function() {
      while (humppaAudio.running && !humppaAudio.held && humppaAudio.queued - humppaAudio.played < ahead) {
        var at = _humppa_web_mix(chunk) >> 1;
        var samples = HEAP16.slice(at, at + 2 * chunk);
        humppaAudio.kept.push({at: humppaAudio.queued, samples: samples.slice()});
        Module.humppaAudio.node.port.postMessage(samples, [samples.buffer]);
        humppaAudio.queued += chunk;
      }
    };
    humppaAudio.listen = function(node) {
      node.port.onmessage = function(e) {
        humppaAudio.played = e.data.played;
        var kept = humppaAudio.kept;
        while (kept.length && kept[0].at + kept[0].samples.length / 2 <= humppaAudio.played) kept.shift();
        if (_humppa_web_played(e.data.played)) humppaRound(0);
        if (e.data.held && humppaAudio.closing) humppaAudio.closing();
        humppaAudio.feed();
      };
    };
    humppaAudio.listen(audio.node);
    return 1;
  },

  // A pause: the worklet stops at its next frame and says where; the context is closed then.
  // The resume opens a new one (index.html's Module.humppaReopenAudio) and queues to it what
  // the old one had not played, from that very frame: the tick, counted from the frames
  // played, stops and goes on with the music.
  humppa_audio_pause__deps: ['$humppaAudio'],
  humppa_audio_pause: function(on) {
    if (!Module.humppaAudio || !Module.humppaAudio.node) return;
    humppaAudio.want = !!on;
    // One change at a time, each to what is wanted when its turn comes.
    humppaAudio.chain = (humppaAudio.chain || Promise.resolve()).then(function() {
      if (humppaAudio.want === humppaAudio.held) return;
      if (humppaAudio.want) {
        var audio = Module.humppaAudio;
        humppaAudio.held = true;
        return new Promise(function(resolve) {
          humppaAudio.closing = function() {
            humppaAudio.closing = null;
            audio.context.close().then(resolve, resolve);
          };
          audio.node.port.postMessage('hold');
        });
      }
      return Module.humppaReopenAudio(humppaAudio.played).then(function(fresh) {
        if (!fresh) return;
        humppaAudio.listen(fresh.node);
        for (var i = 0; i < humppaAudio.kept.length; i++) {
          var kept = humppaAudio.kept[i], skip = Math.max(0, humppaAudio.played - kept.at);
          var samples = kept.samples.slice(2 * skip);
          if (samples.length) fresh.node.port.postMessage(samples, [samples.buffer]);
        }
        humppaAudio.held = false;
        humppaAudio.feed();
      });
    });
  },

  humppa_audio_run__deps: ['$humppaAudio'],
  humppa_audio_run: function(on) {
    var audio = Module.humppaAudio;
    humppaAudio.running = !!on;
    if (on) {
      // The first chunks from outside the running code, as every later one.
      setTimeout(humppaAudio.feed, 0);
    } else {
      // What is queued is dropped at once, the music stops now; the worklet counts the
      // dropped frames as played, so its count stays that of the frames mixed. While held,
      // the worklet to come starts from there.
      humppaAudio.kept = [];
      if (humppaAudio.held) humppaAudio.played = humppaAudio.queued;
      else audio.node.port.postMessage('flush');
    }
  },
});
