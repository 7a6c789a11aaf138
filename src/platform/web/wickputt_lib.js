// The page's half of the browser back end (web_main.cpp calls these): the canvas, pointer and
// keys, WebAudio, the browser's storage for saves and the opening of web addresses.
mergeInto(LibraryManager.library, {
  $WP: {
    prefix: 'wickputt/',
    canvas: null,
    ctx: null,
    image: null,
    pointer: null,
    audio: null,
    audioNext: 0,
    storeWarned: false,

    // Scales the canvas to the page, aspect kept, centred.
    fit: function() {
      var c = WP.canvas;
      var vw = window.innerWidth, vh = window.innerHeight;
      var s = Math.min(vw / c.width, vh / c.height);
      if (!(s > 0)) return;
      c.style.width = (c.width * s) + 'px';
      c.style.height = (c.height * s) + 'px';
      c.style.left = ((vw - c.width * s) / 2) + 'px';
      c.style.top = ((vh - c.height * s) / 2) + 'px';
    },

    // A pointer event's position in canvas pixels, as the 32-bit float the game reads.
    position: function(e) {
      var c = WP.canvas, r = c.getBoundingClientRect();
      return [Math.fround((e.clientX - r.left) * c.width / r.width),
              Math.fround((e.clientY - r.top) * c.height / r.height)];
    },

    keyCode: function(e) {
      var named = {Backspace: 8, ArrowLeft: 37, ArrowUp: 38, ArrowRight: 39, ArrowDown: 40};
      if (named[e.key]) return named[e.key];
      if (/^[a-zA-Z]$/.test(e.key)) return e.key.toUpperCase().charCodeAt(0);
      var m = /^Key([A-Z])$/.exec(e.code || '');
      return m ? m[1].charCodeAt(0) : 0;
    },

    // Browsers start sound only from a gesture: the first press or key makes the audio context.
    gesture: function() {
      if (WP.audio) {
        if (WP.audio.state === 'suspended') WP.audio.resume();
        return;
      }
      var AC = window.AudioContext || window.webkitAudioContext;
      if (!AC) return;
      try {
        WP.audio = new AC({sampleRate: 48000, latencyHint: 'interactive'});
      } catch (e) {
        try { WP.audio = new AC(); } catch (e2) { return; }
      }
      WP.audio.resume();
      WP.audioNext = 0;
    },

    listen: function() {
      var c = WP.canvas;
      // One pointer at a time, as on the desktop: the first one down owns the drag.
      c.addEventListener('pointerdown', function(e) {
        WP.gesture();
        e.preventDefault();
        if (WP.pointer !== null) return;
        if (e.pointerType === 'mouse' && e.button !== 0) return;
        WP.pointer = e.pointerId;
        try { c.setPointerCapture(e.pointerId); } catch (err) {}
        var p = WP.position(e);
        _wp_web_pointer(1, p[0], p[1]);
      });
      c.addEventListener('pointermove', function(e) {
        if (WP.pointer !== null ? e.pointerId !== WP.pointer : e.pointerType !== 'mouse') return;
        var p = WP.position(e);
        _wp_web_pointer(0, p[0], p[1]);
      });
      var up = function(e) {
        if (e.pointerId !== WP.pointer) return;
        WP.pointer = null;
        var p = WP.position(e);
        _wp_web_pointer(2, p[0], p[1]);
      };
      c.addEventListener('pointerup', up);
      c.addEventListener('pointercancel', up);
      c.addEventListener('contextmenu', function(e) { e.preventDefault(); });
      window.addEventListener('keydown', function(e) {
        var t = e.target;
        if (t && (t.tagName === 'INPUT' || t.tagName === 'TEXTAREA' || t.isContentEditable)) return;
        if (e.ctrlKey || e.metaKey || e.altKey) return;
        var code = WP.keyCode(e);
        if (!code) return;
        e.preventDefault();  // Backspace and the arrows would otherwise move the page
        WP.gesture();
        if (!e.repeat) _wp_web_key(code);
      });
      window.addEventListener('resize', WP.fit);
    },
  },

  wp_page_init__deps: ['$WP'],
  wp_page_init: function(width, height) {
    WP.canvas = Module['canvas'] || document.getElementById('screen');
    WP.canvas.width = width;
    WP.canvas.height = height;
    WP.ctx = WP.canvas.getContext('2d', {alpha: false});
    WP.fit();
    WP.listen();
    return Module['manualFrames'] ? 1 : 0;
  },

  wp_page_size__deps: ['$WP'],
  wp_page_size: function(width, height) {
    WP.canvas.width = width;
    WP.canvas.height = height;
    WP.image = null;
    WP.fit();
  },

  wp_page_present__deps: ['$WP'],
  wp_page_present: function(rgba, width, height) {
    if (!WP.image || WP.image.width !== width || WP.image.height !== height)
      WP.image = WP.ctx.createImageData(width, height);
    WP.image.data.set(HEAPU8.subarray(rgba, rgba + width * height * 4));
    WP.ctx.putImageData(WP.image, 0, 0);
    if (Module['onFrameShown']) Module['onFrameShown']();
  },

  // One frame of interleaved stereo at 48 kHz, scheduled just after what is already queued:
  // a small cushion is restored after an underrun, and a frame is dropped when the game's clock
  // has run ahead of the sound card's.
  wp_page_audio__deps: ['$WP'],
  wp_page_audio: function(stereo, samples) {
    var a = WP.audio;
    if (!a || a.state !== 'running' || samples <= 0) return;
    var now = a.currentTime;
    if (WP.audioNext < now + 0.005) WP.audioNext = now + 0.04;
    else if (WP.audioNext > now + 0.12) return;
    var buf = a.createBuffer(2, samples, 48000);
    var l = buf.getChannelData(0), r = buf.getChannelData(1);
    var base = stereo >> 2;
    for (var i = 0; i < samples; i++) {
      l[i] = HEAPF32[base + 2 * i];
      r[i] = HEAPF32[base + 2 * i + 1];
    }
    var src = a.createBufferSource();
    src.buffer = buf;
    src.connect(a.destination);
    src.start(WP.audioNext);
    WP.audioNext += samples / 48000;
    Module['audioFramesQueued'] = (Module['audioFramesQueued'] || 0) + 1;
  },

  wp_page_open_url: function(url) {
    var s = UTF8ToString(url), u;
    try { u = new URL(s); } catch (e) { return; }
    if (u.protocol !== 'http:' && u.protocol !== 'https:') return;
    window.open(u.href, '_blank', 'noopener,noreferrer');
  },

  // The data folder's files live in the browser's storage, one entry a file, each written whole.
  wp_page_restore_saves__deps: ['$WP', '$FS'],
  wp_page_restore_saves: function(dir) {
    var d = UTF8ToString(dir);
    try {
      var ls = window.localStorage;
      for (var i = 0; i < ls.length; i++) {
        var key = ls.key(i);
        if (key.indexOf(WP.prefix) !== 0) continue;
        var name = key.substring(WP.prefix.length);
        if (!/^[A-Za-z0-9_][A-Za-z0-9._-]{0,63}$/.test(name)) continue;
        FS.writeFile(d + '/' + name, ls.getItem(key));
      }
    } catch (e) {
      console.warn('wickputt: saved progress not read from the browser storage: ' + e);
    }
  },

  wp_page_store_save__deps: ['$WP'],
  wp_page_store_save: function(name, text) {
    try {
      window.localStorage.setItem(WP.prefix + UTF8ToString(name), UTF8ToString(text));
    } catch (e) {
      if (!WP.storeWarned) console.warn('wickputt: progress not kept in the browser storage: ' + e);
      WP.storeWarned = true;
    }
  },

  wp_page_ended: function() {
    if (Module['onGameEnded']) Module['onGameEnded']();
  },

  wp_page_failed: function(what) {
    if (Module['onGameFailed']) Module['onGameFailed'](UTF8ToString(what));
  },
});
