// The page around the program (--pre-js): the canvas, the start overlay
// whose click unlocks audio, the assets fetched before the program starts,
// the input queue, the in-page message box, tool tips and the settings'
// export and import. web/library.js gives the program its calls into this.
var QuorvelPage = (function () {
  'use strict';
  var Pure = QuorvelPure;
  var SETTINGS_KEY = 'quorvel.settings';
  var SETTINGS_FILE = 'quorvel.DAT';  // the desktop's name, so a file can go either way

  var page = {
    queue: new Pure.EventQueue(),
    waiter: null,       // wakes the program waiting in qweb_wait_event
    modal: null,        // the message box showing, if any
    audio: null,        // AudioContext, made by the start click
    decoder: null,      // what decodes the waves: the AudioContext, or without
                        // one (no audio device) an offline context
    sounds: {},         // wave name -> AudioBuffer, or null when it failed
    pictures: {},       // picture name -> decoded <img>
    importing: false,
    canvas: null, context: null, scratch: null, scratchContext: null,
    cssWidth: 0, cssHeight: 0,
    times: { overlay: -1, start: -1, firstFrame: -1 },
    ready: false, ended: false
  };

  function byId(id) { return document.getElementById(id); }
  function setStatus(text) { var s = byId('status'); if (s) s.textContent = text; }

  page.ratio = function () { return window.devicePixelRatio || 1; };

  page.push = function (event) {
    event.time = performance.now();
    page.queue.push(event);
    page.wake();
  };
  page.wake = function () {
    var w = page.waiter;
    if (w) { page.waiter = null; w(); }
  };

  page.scratchOf = function (w, h) {
    if (!page.scratch) {
      page.scratch = document.createElement('canvas');
      page.scratchContext = page.scratch.getContext('2d', { willReadFrequently: true });
    }
    if (page.scratch.width < w) page.scratch.width = w;
    if (page.scratch.height < h) page.scratch.height = h;
    page.scratchContext.clearRect(0, 0, w, h);
    return page.scratchContext;
  };

  // --- Input ---------------------------------------------------------------
  function canvasPoint(e) {
    var r = page.canvas.getBoundingClientRect();
    var sx = r.width > 0 ? page.cssWidth / r.width : 1;
    var sy = r.height > 0 ? page.cssHeight / r.height : 1;
    return { x: Math.floor((e.clientX - r.left) * sx), y: Math.floor((e.clientY - r.top) * sy) };
  }
  function shiftOf(e) { return (e.shiftKey ? 1 : 0) | (e.ctrlKey ? 2 : 0) | (e.altKey ? 4 : 0); }

  function listen() {
    window.addEventListener('keydown', function (e) {
      if (page.modal) { page.modal.key(e); return; }
      if (!page.ready || page.ended) return;
      if (e.target && /^(INPUT|BUTTON)$/.test(e.target.tagName)) return;
      var key = Pure.keyCodeOf(e.code);
      if (!key) return;
      e.preventDefault();  // Space must not scroll the page
      page.push({ type: 1, key: key, shift: shiftOf(e) });
    });
    page.canvas.addEventListener('mousedown', function (e) {
      if (page.modal || !page.ready) return;
      var p = canvasPoint(e);
      page.push({ type: 2, button: e.button, x: p.x, y: p.y, shift: shiftOf(e) });
      e.preventDefault();
    });
    page.canvas.addEventListener('mouseup', function (e) {
      if (page.modal || !page.ready) return;
      var p = canvasPoint(e);
      page.push({ type: 4, button: e.button, x: p.x, y: p.y, shift: shiftOf(e) });
    });
    page.canvas.addEventListener('mousemove', function (e) {
      if (page.modal || !page.ready) return;
      var p = canvasPoint(e);
      page.push({ type: 3, x: p.x, y: p.y, shift: shiftOf(e) });
    });
    page.canvas.addEventListener('mouseleave', function () { page.showHint('', 0, 0); });
    page.canvas.addEventListener('contextmenu', function (e) { e.preventDefault(); });
    window.addEventListener('resize', function () {
      var last = page.queue.items[page.queue.items.length - 1];
      if (!last || last.type !== 5) page.push({ type: 5 });
    });
    // Leaving the page is the window's close request: the game saves its
    // settings then, when it is waiting for input (it always is between
    // events). An import has just stored new settings, which must win.
    window.addEventListener('pagehide', function () {
      if (!page.importing && page.ready && !page.ended) page.push({ type: 6 });
    });
  }

  // --- Tool tips and cursor ---------------------------------------------------
  page.showHint = function (text, x, y) {
    var h = byId('hint');
    if (!h) return;
    if (!text) { h.hidden = true; return; }
    h.textContent = text;
    h.style.left = (page.canvas.offsetLeft + x) + 'px';
    h.style.top = (page.canvas.offsetTop + y) + 'px';
    h.hidden = false;
  };
  // The window's maximise box lives in the page's bar: the page is the
  // screen, and a window that does not fill it has no title bar of its own
  // to hold the box.
  page.setWindowBox = function (mode) {
    var b = byId('window-box');
    if (!b) return;
    b.hidden = mode === 0;
    b.textContent = mode === 1 ? 'Restore window' : 'Fit the page';
    b.title = mode === 1 ? 'The window at its design size' : 'The window fills the page';
  };
  page.setCursor = function (name) {
    page.canvas.style.cursor = name === 'game'
      ? 'url(pictures/silverarrow.svg) 0 0, default' : (name || 'default');
  };

  // --- Message box -------------------------------------------------------------
  var ICON_CLASSES = ['', 'warning', 'information', 'error'];
  page.messageBox = function (caption, text, icon, buttons, done) {
    var back = document.createElement('div');
    back.className = 'modal-back';
    var box = document.createElement('div');
    box.className = 'modal';
    box.setAttribute('role', 'alertdialog');
    box.setAttribute('aria-modal', 'true');
    var title = document.createElement('div');
    title.className = 'modal-caption';
    title.textContent = caption;
    var body = document.createElement('div');
    body.className = 'modal-body';
    if (ICON_CLASSES[icon]) {
      var i = document.createElement('div');
      i.className = 'modal-icon ' + ICON_CLASSES[icon];
      body.appendChild(i);
    }
    var lines = document.createElement('div');
    lines.className = 'modal-text';
    text.split('\n').forEach(function (line) {
      var p = document.createElement('div');
      p.textContent = line || '\u00a0';
      lines.appendChild(p);
    });
    body.appendChild(lines);
    var row = document.createElement('div');
    row.className = 'modal-buttons';
    var list = buttons.length ? buttons : ['OK'];
    var close = function (index) {
      if (page.modal !== modal) return;
      page.modal = null;
      back.remove();
      done(index);
    };
    list.forEach(function (label, index) {
      var b = document.createElement('button');
      b.textContent = label;
      b.addEventListener('click', function () { close(index); });
      row.appendChild(b);
    });
    box.appendChild(title);
    box.appendChild(body);
    box.appendChild(row);
    back.appendChild(box);
    document.body.appendChild(back);
    var modal = {
      element: back,
      key: function (e) {
        if (e.code === 'Enter' || e.code === 'NumpadEnter' || e.code === 'Space') {
          e.preventDefault();
          var focused = list.indexOf(document.activeElement && document.activeElement.textContent);
          close(e.code === 'Space' && focused >= 0 ? focused : 0);
        } else if (e.code === 'Escape') {
          e.preventDefault();
          close(list.length - 1);
        }
      }
    };
    page.modal = modal;
    page.showHint('', 0, 0);
    row.firstChild.focus();
  };

  // --- Settings ----------------------------------------------------------------
  page.readSettings = function () {
    try { return window.localStorage.getItem(SETTINGS_KEY); } catch (e) { return null; }
  };
  page.writeSettings = function (text) {
    try { window.localStorage.setItem(SETTINGS_KEY, text); return true; } catch (e) { return false; }
  };
  function exportSettings() {
    var text = page.readSettings();
    if (text === null) {
      setStatus('Nothing to export yet: the game keeps its settings when you quit it (Q).');
      return;
    }
    var link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([text], { type: 'text/plain' }));
    link.download = SETTINGS_FILE;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function () { URL.revokeObjectURL(link.href); }, 1000);
  }
  function importSettings(file) {
    if (!file) return;
    if (file.size > Pure.SETTINGS_LIMIT) { setStatus('Not imported: ' + file.name + ' is too large.'); return; }
    file.text().then(function (text) {
      var problem = Pure.settingsProblem(text);
      if (problem) { setStatus('Not imported: ' + file.name + ' is ' + problem + '.'); return; }
      if (!page.writeSettings(text)) { setStatus('Not imported: the browser keeps no data for this page.'); return; }
      // The game reads its settings once, at start: start it again.
      page.importing = true;
      location.reload();
    }, function () { setStatus('Not imported: ' + file.name + ' cannot be read.'); });
  }

  // --- Assets ------------------------------------------------------------------
  function loadFonts() {
    return Promise.all(QuorvelAssets.fonts.map(function (f) {
      var face = new FontFace(f.family, 'url(fonts/' + f.file + ')', { weight: f.weight, style: f.style });
      return face.load().then(function (loaded) { document.fonts.add(loaded); });
    }));
  }
  function loadPictures() {
    return Promise.all(QuorvelAssets.pictures.map(function (name) {
      var img = new Image();
      img.src = 'pictures/' + name;
      return img.decode().then(function () { page.pictures[name] = img; },
        function () { /* a picture that cannot be shown is left out, as on the desktop */ });
    }));
  }
  // The wave bytes come before the start click; decoding needs the audio
  // context, which only the click may start.
  var waveBytes = {};
  function fetchWaves() {
    return Promise.all(QuorvelAssets.waves.map(function (name) {
      return fetch('waves/' + name).then(function (r) {
        if (r.ok) return r.arrayBuffer().then(function (b) { waveBytes[name] = b; });
      }, function () {});
    }));
  }
  page.decodeWave = function (name, bytes) {
    return page.decoder.decodeAudioData(bytes).then(function (buffer) {
      page.sounds[name] = buffer;
    }, function () { page.sounds[name] = null; });
  };
  function decodeWaves() {
    if (!page.decoder) return Promise.resolve();
    return Promise.all(Object.keys(waveBytes).map(function (name) {
      var bytes = waveBytes[name];
      delete waveBytes[name];
      return page.decodeWave(name, bytes);
    }));
  }
  // A wave not fetched before the start (or not in the list) is fetched when
  // it is first played; a missing one is remembered as missing.
  page.soundFor = function (name, done) {
    if (Object.prototype.hasOwnProperty.call(page.sounds, name)) { done(page.sounds[name]); return; }
    if (!page.decoder || !/^[A-Za-z0-9_.-]+$/.test(name)) { done(null); return; }
    fetch('waves/' + encodeURIComponent(name)).then(function (r) {
      if (!r.ok) { page.sounds[name] = null; return; }
      return r.arrayBuffer().then(function (b) { return page.decodeWave(name, b); });
    }).then(function () { done(page.sounds[name] || null); },
      function () { page.sounds[name] = null; done(null); });
  };

  // Without an audio device a page may get no AudioContext at all. The waves
  // are still decoded, so that a cue can last its length in silence and a
  // broken file is still told from a missing device.
  function offlineDecoder() {
    var Offline = window.OfflineAudioContext || window.webkitOfflineAudioContext;
    try { return Offline ? new Offline(1, 1, 22050) : null; } catch (e) { return null; }
  }

  // --- Start ---------------------------------------------------------------------
  // Browsers start audio only after a gesture, and the game's start-up check
  // plays two cues before anything is drawn. So the program starts only when
  // the player clicks the start overlay: that click unlocks audio, and the
  // check then really plays (and really finds a wave file missing).
  function showStartOverlay() {
    var overlay = byId('start');
    overlay.hidden = false;
    overlay.classList.add('ready');
    byId('start-text').textContent = 'Click to play';
    page.times.overlay = performance.now();
    window.quorvel.overlay = true;
    overlay.addEventListener('click', function start() {
      overlay.removeEventListener('click', start);
      page.times.start = performance.now();
      var Context = window.AudioContext || window.webkitAudioContext;
      try { page.audio = Context ? new Context() : null; } catch (e) { page.audio = null; }
      page.decoder = page.audio || offlineDecoder();
      var resumed = page.audio ? page.audio.resume().catch(function () {}) : Promise.resolve();
      resumed.then(decodeWaves).then(function () {
        overlay.hidden = true;
        removeRunDependency('quorvel-start');
      });
    });
  }

  page.setIdle = function (idle) { window.quorvel.idle = idle; };
  page.markReady = function () {
    if (page.ready) return;
    page.ready = true;
    page.times.firstFrame = performance.now();
    window.quorvel.ready = true;
    document.body.dataset.ready = '1';
  };
  page.ended = false;
  page.quit = function () {
    page.ended = true;
    window.quorvel.ended = true;
    document.body.dataset.ended = '1';
    var overlay = byId('start');
    byId('start-text').textContent = 'The game has ended. Click to play again.';
    overlay.hidden = false;
    overlay.addEventListener('click', function () { location.reload(); });
  };

  window.quorvel = { ready: false, overlay: false, ended: false, idle: false, times: page.times,
                     settingsKey: SETTINGS_KEY };

  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    page.canvas = byId('screen');
    page.context = page.canvas.getContext('2d', { alpha: false });
    // Until the program's first frame the canvas shows the window colour.
    page.context.fillStyle = 'rgb(98, 98, 255)';
    page.context.fillRect(0, 0, page.canvas.width, page.canvas.height);
    byId('export').addEventListener('click', exportSettings);
    byId('window-box').addEventListener('click', function (e) {
      e.currentTarget.blur();  // keys go on reaching the game
      if (page.ready && !page.ended && !page.modal) page.push({ type: 7 });
    });
    var chooser = byId('import-file');
    byId('import').addEventListener('click', function () { chooser.click(); });
    chooser.addEventListener('change', function () { importSettings(chooser.files[0]); chooser.value = ''; });
    listen();
    addRunDependency('quorvel-assets');
    addRunDependency('quorvel-start');
    Promise.all([loadFonts(), loadPictures(), fetchWaves()]).then(function () {
      removeRunDependency('quorvel-assets');
      showStartOverlay();
    }, function (e) {
      byId('start-text').textContent = 'The page could not load: ' + e;
    });
  });
  Module.print = function (t) { console.log(t); };
  Module.printErr = function (t) { console.warn(t); };

  return page;
})();
