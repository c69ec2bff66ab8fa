// The JavaScript half of the web backends (an emscripten --js-library): the canvas, the
// waits that yield to the browser, the audio worklet's queue and clock, and what the page
// is told. index.html sets Module.canvas, Module.humppaAudio and Module.humppaPage.
mergeInto(LibraryManager.library, {
  $humppaWaits: {wake: null},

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

  // Sleeps (ASYNCIFY) until `ms` have passed or humppa_page_wake is called. A zero wait goes
  // through a message port, which the browser does not hold back as it does short timers.
  humppa_page_wait__deps: ['$humppaWaits'],
  humppa_page_wait: function(ms) {
    return Asyncify.handleSleep(function(wakeUp) {
      var done = false, timer = null;
      var wake = function() {
        if (done) return;
        done = true;
        if (timer !== null) clearTimeout(timer);
        humppaWaits.wake = null;
        wakeUp();
      };
      humppaWaits.wake = wake;
      if (ms <= 0) {
        if (!humppaWaits.channel) {
          humppaWaits.channel = new MessageChannel();
          humppaWaits.channel.port1.onmessage = function() { var w = humppaWaits.zero; humppaWaits.zero = null; if (w) w(); };
        }
        humppaWaits.zero = wake;
        humppaWaits.channel.port2.postMessage(0);
      } else {
        timer = setTimeout(wake, ms);
      }
    });
  },

  // Ends the current wait once the running code (a key callback, the audio) has returned.
  humppa_page_wake__deps: ['$humppaWaits'],
  humppa_page_wake: function() {
    Promise.resolve().then(function() { if (humppaWaits.wake) humppaWaits.wake(); });
  },

  // Until the next display refresh; a hidden page gets none, so a timer stands in.
  humppa_page_wait_frame: function() {
    return Asyncify.handleSleep(function(wakeUp) {
      var done = false;
      var wake = function() { if (!done) { done = true; wakeUp(); } };
      requestAnimationFrame(wake);
      setTimeout(wake, 100);
    });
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
  // reports the frames it has played, and each report may bring ticks.
  $humppaAudio: {running: false, queued: 0, played: 0},
  humppa_audio_open__deps: ['$humppaAudio', '$humppaWaits'],
  humppa_audio_open: function() {
    var audio = Module.humppaAudio;
    if (!audio || !audio.node) return 0;
    var chunk = 1024, ahead = 8192;
    humppaAudio.feed = function() {
      while (humppaAudio.running && humppaAudio.queued - humppaAudio.played < ahead) {
        var at = _humppa_web_mix(chunk) >> 1;
        var samples = HEAP16.slice(at, at + 2 * chunk);
        audio.node.port.postMessage(samples, [samples.buffer]);
        humppaAudio.queued += chunk;
      }
    };
    audio.node.port.onmessage = function(e) {
      humppaAudio.played = e.data;
      if (_humppa_web_played(e.data) && humppaWaits.wake) humppaWaits.wake();
      humppaAudio.feed();
    };
    return 1;
  },
  // A pause: the worklet stops playing (and counting) what is queued, so the tick stops
  // with the music and both go on from there.
  humppa_audio_pause: function(on) {
    var audio = Module.humppaAudio;
    if (!audio || !audio.context) return;
    if (on) audio.context.suspend();
    else audio.context.resume();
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
      // dropped frames as played, so its count stays that of the frames mixed.
      audio.node.port.postMessage('flush');
    }
  },
});
