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
    started: false,     // the start overlay was used: input is queued from now on
    touch: false,       // the last pointer was a finger: no tool tips
    activeCues: 0, quietTimer: 0,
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

  // The page bar's own keys: a focused button takes Space and Enter as its
  // click, every other key still reaches the game.
  var BUTTON_KEYS = /^(Space|Enter|NumpadEnter)$/;
  page.focusGame = function () {
    if (page.canvas && !page.modal) page.canvas.focus({ preventScroll: true });
  };

  function listen() {
    window.addEventListener('keydown', function (e) {
      if (page.modal) { page.modal.key(e); return; }
      if (page.startable && BUTTON_KEYS.test(e.code)) { e.preventDefault(); page.start(); return; }
      if (!page.started || page.ended) return;
      if (e.code === 'Tab') {  // moves the focus between the game and the page bar
        document.body.classList.add('keyboard');
        return;
      }
      var t = e.target;
      if (t && (t.tagName === 'INPUT' || (t.tagName === 'BUTTON' && BUTTON_KEYS.test(e.code)))) return;
      var key = Pure.keyCodeOf(e.code);
      if (!key) return;
      e.preventDefault();  // Space must not scroll the page
      page.push({ type: 1, key: key, shift: shiftOf(e) });
    });
    // A finger shows no tool tips: nothing would take them away again.
    var pointer = function (e) {
      if (e.type === 'pointerdown') document.body.classList.remove('keyboard');
      page.touch = e.pointerType === 'touch' || e.pointerType === 'pen';
      if (page.touch) page.showHint('', 0, 0);
    };
    page.canvas.addEventListener('pointerdown', pointer);
    page.canvas.addEventListener('pointermove', pointer);
    page.canvas.addEventListener('pointerup', pointer);
    page.canvas.addEventListener('mousedown', function (e) {
      if (page.modal || !page.started) return;
      page.focusGame();
      var p = canvasPoint(e);
      page.push({ type: 2, button: e.button, x: p.x, y: p.y, shift: shiftOf(e) });
      e.preventDefault();
    });
    page.canvas.addEventListener('mouseup', function (e) {
      if (page.modal || !page.started) return;
      var p = canvasPoint(e);
      page.push({ type: 4, button: e.button, x: p.x, y: p.y, shift: shiftOf(e) });
    });
    page.canvas.addEventListener('mousemove', function (e) {
      if (page.modal || !page.started) return;
      var p = canvasPoint(e);
      page.push({ type: 3, x: p.x, y: p.y, shift: shiftOf(e) });
    });
    page.canvas.addEventListener('mouseleave', function () { page.showHint('', 0, 0); });
    page.canvas.addEventListener('contextmenu', function (e) { e.preventDefault(); });
    window.addEventListener('resize', function () {
      var last = page.queue.items[page.queue.items.length - 1];
      if (!last || last.type !== 5) page.push({ type: 5 });
    });
    // A phone freezes or drops a page in the background without a word, so
    // the settings are kept every time the page is hidden. Leaving the page
    // is also the window's close request, as closing the window is on the
    // desktop; a page kept for the back button goes on where it was. An
    // import has just stored new settings, which must win.
    document.addEventListener('visibilitychange', function () {
      if (document.visibilityState === 'hidden') page.saveNow();
    });
    window.addEventListener('pagehide', function (e) {
      page.saveNow();
      if (!e.persisted && !page.importing && page.ready && !page.ended) page.push({ type: 6 });
    });
  }

  // --- Tool tips and cursor ---------------------------------------------------
  page.showHint = function (text, x, y) {
    var h = byId('hint');
    if (!h) return;
    if (!text || page.touch) { h.hidden = true; return; }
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
    var arrow = QuorvelPictures['silverarrow.svg'];
    page.canvas.style.cursor = name === 'game' && arrow
      ? 'url("' + pictureUrl(arrow) + '") 0 0, default' : (name || 'default');
  };

  // --- Message box -------------------------------------------------------------
  var ICON_CLASSES = ['', 'warning', 'information', 'error'];
  // Enter chooses the focused button, else `choice.enter` (the first);
  // Escape chooses `choice.escape` (the last).
  page.messageBox = function (caption, text, icon, buttons, done, choice) {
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
    page.modalBox(caption, body, buttons, done, choice);
  };
  // A box with its caption, `body` (an element) and a row of buttons; the
  // focus starts on `choice.focus` when given (a field of the body), else on
  // the Enter button.
  page.modalBox = function (caption, body, buttons, done, choice) {
    var back = document.createElement('div');
    back.className = 'modal-back';
    var box = document.createElement('div');
    box.className = 'modal';
    box.setAttribute('role', 'alertdialog');
    box.setAttribute('aria-modal', 'true');
    var title = document.createElement('div');
    title.className = 'modal-caption';
    title.textContent = caption;
    var row = document.createElement('div');
    row.className = 'modal-buttons';
    var list = buttons.length ? buttons : ['OK'];
    var enter = choice && choice.enter !== undefined ? choice.enter : 0;
    var escape = choice && choice.escape !== undefined ? choice.escape : list.length - 1;
    var close = function (index) {
      if (page.modal !== modal) return;
      page.modal = null;
      back.remove();
      page.focusGame();
      done(index);
    };
    var buttonsOf = [];
    list.forEach(function (label, index) {
      var b = document.createElement('button');
      buttonsOf.push(b);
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
        var typing = e.target && e.target.tagName === 'INPUT';
        if (e.code === 'Enter' || e.code === 'NumpadEnter' || (e.code === 'Space' && !typing)) {
          e.preventDefault();
          var focused = buttonsOf.indexOf(document.activeElement);
          close(focused >= 0 ? focused : enter);
        } else if (e.code === 'Escape') {
          e.preventDefault();
          close(escape);
        } else if (e.code === 'Tab') {
          // The focus stays on the box's buttons.
          e.preventDefault();
          var at = buttonsOf.indexOf(document.activeElement);
          var next = (at + (e.shiftKey ? buttonsOf.length - 1 : 1)) % buttonsOf.length;
          buttonsOf[at < 0 ? enter : next].focus();
        }
      }
    };
    page.modal = modal;
    page.showHint('', 0, 0);
    (choice && choice.focus ? choice.focus : buttonsOf[enter]).focus();
  };

  // --- The player's bar -----------------------------------------------------------
  // The game's buttons in the page's bar. What they ask goes through the
  // input queue, so the game answers between two events, as it answers a key.
  var BAR = { UNDO: 1, REDO: 2, PLAY_CODE: 3, SHOW_MOVE: 4, CONTINUE: 5, STATISTICS: 6, HIDE: 7, SHOW: 8 };
  var LIGHT_CLASSES = ['off', 'thinking', 'winnable', 'lost'];
  var CODE_PROMPT = 'The code of a deal (as the bar shows it, in any case):';
  page.barState = null;
  page.askBar = function (action, text) {
    if (page.ready && !page.ended && !page.modal) page.push({ type: 8, key: action, text: text });
  };
  // The stage is what the page bar leaves; a bar that grew or shrank is a
  // new page size for the game.
  function barChanged(change) {
    var stage = byId('stage'), before = stage.clientHeight;
    change();
    if (stage.clientHeight !== before) page.push({ type: 5 });
  }
  // The bar is told the game's state after every input: only what differs
  // is written, as a write that changes nothing still costs the element a
  // new style.
  function set(element, name, value) {
    if (element[name] !== value) element[name] = value;
  }
  function setAttribute(element, name, value) {
    if (element.getAttribute(name) !== value) element.setAttribute(name, value);
  }
  function barUnseen(state) { return !state.shown || state.hidden; }
  page.setPlayersBar = function (state) {
    var before = page.barState;
    page.barState = state;
    window.quorvel.playersBar = state;
    var show = function () {
      set(byId('players-bar'), 'hidden', !state.shown || state.hidden);
      set(byId('bar-bring-back'), 'hidden', !state.shown || !state.hidden);
      set(byId('bar-undo'), 'disabled', !state.canUndo);
      set(byId('bar-redo'), 'disabled', !state.canRedo);
      var code = byId('bar-code');
      set(code, 'hidden', !state.code);
      set(code, 'textContent', state.code);
      setAttribute(code, 'aria-label', 'Deal code ' + state.code + ', copy');
      set(byId('bar-show-move'), 'disabled', !state.canShowMove);
      set(byId('bar-continue'), 'hidden', !state.canContinue);
      var light = byId('bar-light');
      set(light, 'className', state.warning ? 'warning' : LIGHT_CLASSES[state.lightKind] || 'off');
      set(byId('bar-light-text'), 'textContent', state.warning || state.light);
      set(light, 'title', state.warning ? state.light : '');
    };
    // What changes inside a bar hidden before and after moves nothing: the
    // stage is not measured (a measure lays the page out).
    if (before && barUnseen(before) && barUnseen(state) && before.shown === state.shown &&
        before.hidden === state.hidden) show();
    else barChanged(show);
    nameDealInAddress();
  };
  // The address names the deal: a player can keep it or send it on. The
  // browser takes each change of address as a navigation, milliseconds of
  // its work, and ignores a page that changes it a few hundred times in ten
  // seconds (GO held down), which would leave an old deal's code there. So
  // the address follows the deal at once for ADDRESS_BURST changes, then
  // (GO held down) once every ADDRESS_MS, and always ends at the deal on
  // the board.
  var ADDRESS_MS = 500, ADDRESS_BURST = 20;
  var addressChanges = ADDRESS_BURST, addressCounted = 0, addressTimer = 0;
  function nameDealInAddress() {
    if (addressTimer) return;  // the change waiting names the latest deal
    var now = performance.now();
    addressChanges = Math.min(ADDRESS_BURST, addressChanges + (now - addressCounted) / ADDRESS_MS);
    addressCounted = now;
    var state = page.barState;
    if (!state || !state.shown || !state.code || location.hash === '#' + state.code) return;
    if (addressChanges < 1) {
      addressTimer = setTimeout(function () { addressTimer = 0; nameDealInAddress(); },
                                (1 - addressChanges) * ADDRESS_MS);
      return;
    }
    addressChanges -= 1;
    history.replaceState(null, '', location.pathname + location.search + '#' + state.code);
  }
  function copyCode() {
    var code = page.barState ? page.barState.code : '';
    if (!code) return;
    var copied = function () { setStatus('Copied the deal\'s code ' + code + '.'); window.quorvel.copied = code; };
    var fallback = function () {
      var field = document.createElement('textarea');
      field.value = code;
      document.body.appendChild(field);
      field.select();
      var ok = false;
      try { ok = document.execCommand('copy'); } catch (e) { ok = false; }
      field.remove();
      if (ok) copied(); else setStatus('The deal\'s code is ' + code + ' (the browser did not let the page copy it).');
    };
    if (navigator.clipboard && navigator.clipboard.writeText) navigator.clipboard.writeText(code).then(copied, fallback);
    else fallback();
  }
  // Asked again with the game's reason until a code is played or the
  // player cancels; what was typed stays in the field.
  page.askForCode = function (typed, reason) {
    if (page.modal) return;
    var body = document.createElement('div');
    body.className = 'modal-body code-box';
    var column = document.createElement('label');
    if (reason) {
      var why = document.createElement('div');
      why.className = 'reason';
      why.textContent = reason;
      column.appendChild(why);
    }
    column.appendChild(document.createTextNode(CODE_PROMPT));
    column.appendChild(document.createElement('br'));
    var field = document.createElement('input');
    field.id = 'code-field';
    field.type = 'text';
    field.autocomplete = 'off';
    field.spellcheck = false;
    field.maxLength = 64;
    field.value = typed || '';
    column.appendChild(field);
    body.appendChild(column);
    page.modalBox('Play a code', body, ['Play', 'Cancel'], function (index) {
      var code = field.value.trim();
      if (index === 0 && code) page.askBar(BAR.PLAY_CODE, code);
    }, { enter: 0, escape: 1, focus: field });
  };
  page.showStatistics = function (values, rows) {
    if (page.modal) return;
    var heads = ['Size', 'Played', 'Won', 'Won by a sweep', 'Streak', 'Best streak', 'Fewest moves', 'Undos'];
    var table = document.createElement('table');
    table.className = 'stats-table';
    var head = table.createTHead().insertRow();
    heads.forEach(function (h) {
      var th = document.createElement('th');
      th.textContent = h;
      head.appendChild(th);
    });
    var bodyRows = table.createTBody();
    for (var r = 0; r < rows; ++r) {
      var tr = bodyRows.insertRow();
      for (var c = 0; c < 8; ++c) {
        var v = values[r * 8 + c];
        var cell = document.createElement(c === 0 ? 'th' : 'td');
        cell.textContent = c === 0 ? 'Size ' + v : v < 0 ? '\u2013' : String(v);
        tr.appendChild(cell);
      }
    }
    var body = document.createElement('div');
    body.className = 'modal-body';
    body.appendChild(table);
    page.modalBox('Statistics', body, ['Close'], function () {});
  };
  // quorvel.html#CODE plays that deal once the game runs.
  function codeInAddress() {
    var code = '';
    try { code = decodeURIComponent(location.hash.slice(1)).trim(); } catch (e) { code = ''; }
    return code;
  }

  // --- Settings ----------------------------------------------------------------
  var REPLACED_KEY = SETTINGS_KEY + '.replaced';  // what the last import replaced
  var REPLACED_STATISTICS_KEY = REPLACED_KEY + '.stats';
  var STATISTICS_FILE = 'quorvel.stats';
  var NOTICE_KEY = 'quorvel.notice';              // a word for the page after a restart
  // The browser's storage, or null when it refuses any (a private window, a
  // blocked site): the game then plays on, its settings kept only in memory.
  var storage = (function () {
    try {
      var s = window.localStorage, probe = 'quorvel.probe';
      s.setItem(probe, '1');
      s.removeItem(probe);
      return s;
    } catch (e) { return null; }
  })();
  var storageWarned = false;
  function warnStorage() {
    if (storageWarned) return;
    storageWarned = true;
    setStatus('This browser keeps no data for this page: the settings and deal records last only ' +
              'while it is open (use Export settings to keep them).');
  }
  function stored(key) {
    try { return storage ? storage.getItem(key) : null; } catch (e) { return null; }
  }
  function store(key, text) {
    try {
      if (!storage) return false;
      if (text === null) storage.removeItem(key); else storage.setItem(key, text);
      return true;
    } catch (e) { return false; }
  }
  page.readSettings = function () { return stored(SETTINGS_KEY); };
  // The statistics and the game kept at quit, under the settings' key with
  // the file's extension.
  var RECORDS = ['.stats', '.game'];
  page.readRecord = function (extension) {
    return RECORDS.indexOf(extension) >= 0 ? stored(SETTINGS_KEY + extension) : null;
  };
  page.writeRecord = function (extension, text) {
    if (RECORDS.indexOf(extension) < 0) return false;
    if (store(SETTINGS_KEY + extension, text)) return true;
    warnStorage();
    return false;
  };
  page.writeSettings = function (text) {
    if (store(SETTINGS_KEY, text)) return true;
    warnStorage();
    return false;
  };
  // The game's settings as they are now: written by the game on request
  // while it runs (and kept by the page as they are written), else the
  // text last kept. Only once the window is up: before that the game has
  // not read its settings yet, and a write would replace them with defaults.
  page.liveSettings = function () {
    var now = typeof Module._quorvel_settings_now === 'function' ? Module._quorvel_settings_now : null;
    if (now && page.ready && !page.ended) {
      try {
        var text = UTF8ToString(now());
        if (text) return text;
      } catch (e) { console.warn('settings: ' + e); }
    }
    return page.readSettings();
  };
  page.saveNow = function () {
    if (!page.importing && page.ready && !page.ended) page.liveSettings();
  };

  function download(text, name) {
    var link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([text], { type: 'text/plain' }));
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function () { URL.revokeObjectURL(link.href); }, 1000);
  }
  function exportSettings() {
    var text = page.liveSettings();
    if (!text) {
      setStatus('Nothing to export yet: the game keeps its settings once it has started.');
      return;
    }
    download(text, SETTINGS_FILE);
    window.quorvel.exported = text;
    // The statistics go with the settings, as the file the desktop keeps
    // beside its settings file.
    var statistics = page.readRecord('.stats');
    if (statistics) {
      download(statistics, STATISTICS_FILE);
      window.quorvel.exportedStatistics = statistics;
    }
  }
  // The game reads its settings once, at start: a page with new settings
  // starts again, and says afterwards what it did.
  function restartWith(text, notice) {
    page.importing = true;
    store(NOTICE_KEY, notice);
    location.reload();
  }
  function confirmBox(caption, text, yes, done) {
    if (page.modal) { setStatus('Close the message on the page first.'); return; }
    page.messageBox(caption, text, 1, [yes, 'Cancel'], function (index) { if (index === 0) done(); },
                    { enter: 0, escape: 1 });
  }
  // A statistics file as the game writes it: it reads the figures again at
  // start and ignores a file whose figures do not fit together.
  function importStatistics(file) {
    file.text().then(function (text) {
      if (text.indexOf('quorvel-statistics ') !== 0) {
        setStatus('Not imported: ' + file.name + ' is not a statistics file.');
        return;
      }
      if (!storage) { setStatus('Not imported: the browser keeps no data for this page.'); return; }
      confirmBox('Import statistics', 'Replace the present statistics\nwith those of ' + file.name + '?\n\n' +
                 'The present ones are kept: "Undo import" brings them back.', 'Replace', function () {
        page.saveNow();  // the figures as the game has them now
        var present = page.readRecord('.stats');
        store(REPLACED_KEY, null);  // one import is undone at a time
        if (!store(REPLACED_STATISTICS_KEY, present === null ? '' : present) || !page.writeRecord('.stats', text)) {
          setStatus('Not imported: the browser did not keep the statistics.');
          return;
        }
        restartWith(text, 'Imported the statistics of ' + file.name + '.');
      });
    }, function () { setStatus('Not imported: ' + file.name + ' cannot be read.'); });
  }
  function importSettings(file) {
    if (!file) return;
    if (file.size > Pure.SETTINGS_LIMIT) {
      setStatus('Not imported: ' + file.name + ' is larger than a settings file can be.');
      return;
    }
    if (/\.stats$/i.test(file.name)) { importStatistics(file); return; }
    file.arrayBuffer().then(function (buffer) {
      var read = Pure.readSettingsFile(new Uint8Array(buffer));
      if (read.problem) { setStatus('Not imported: ' + file.name + ' is ' + read.problem + '.'); return; }
      if (!storage) { setStatus('Not imported: the browser keeps no data for this page.'); return; }
      confirmBox('Import settings',
                 'Replace the present settings and deal records\nwith those of ' + file.name + '?\n\n' +
                 'The present ones are kept: "Undo import" brings them back.', 'Replace', function () {
        // What is replaced is what the game has now, not what was last kept.
        var present = page.liveSettings();
        store(REPLACED_STATISTICS_KEY, null);  // one import is undone at a time
        if (!store(REPLACED_KEY, present === null ? '' : present) || !page.writeSettings(read.text)) {
          setStatus('Not imported: the browser did not keep the settings.');
          return;
        }
        restartWith(read.text, 'Imported the settings of ' + file.name + '.');
      });
    }, function () { setStatus('Not imported: ' + file.name + ' cannot be read.'); });
  }
  function undoImport() {
    var replaced = stored(REPLACED_KEY), replacedStatistics = stored(REPLACED_STATISTICS_KEY);
    if (replaced === null && replacedStatistics === null) return;
    confirmBox('Undo import', 'Put back the settings, deal records and statistics\nthat the last import replaced?',
               'Put back', function () {
      if ((replaced !== null && !store(SETTINGS_KEY, replaced === '' ? null : replaced)) ||
          (replacedStatistics !== null &&
           !page.writeRecord('.stats', replacedStatistics === '' ? null : replacedStatistics))) {
        setStatus('Not put back: the browser did not keep the settings.');
        return;
      }
      store(REPLACED_KEY, null);
      store(REPLACED_STATISTICS_KEY, null);
      restartWith(replaced, 'The settings from before the import are back.');
    });
  }


  // --- Assets ------------------------------------------------------------------
  // What failed, named, so that a page that cannot start says why.
  function failing(what) {
    return function (e) { throw new Error(what + ': ' + ((e && e.message) || e)); };
  }
  function loadFonts() {
    return Promise.all(QuorvelAssets.fonts.map(function (f) {
      var face = new FontFace(f.family, 'url(fonts/' + f.file + ')', { weight: f.weight, style: f.style });
      return face.load().then(function (loaded) { document.fonts.add(loaded); },
                              failing('the font file fonts/' + f.file + ' did not load'));
    }));
  }
  // The pictures are in the program's script, so that no server's idea of
  // an SVG file's type can keep them from showing.
  function pictureUrl(svg) { return 'data:image/svg+xml;charset=utf-8,' + encodeURIComponent(svg); }
  function loadPictures() {
    var names = Object.keys(QuorvelPictures);
    return Promise.all(names.map(function (name) {
      var img = new Image();
      img.src = pictureUrl(QuorvelPictures[name]);
      return img.decode().then(function () { page.pictures[name] = img; },
        function () { /* a picture that cannot be shown is left out, as on the desktop */ });
    })).then(function () {
      if (names.length && !Object.keys(page.pictures).length)
        throw new Error('no picture could be shown (does a content policy forbid data: images?)');
    });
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

  // A running audio context keeps the browser's audio service busy even in
  // silence, so after a quiet moment it is suspended (as the desktop closes
  // its device after half a second without a cue) and resumed for the next.
  var QUIET_MS = 500;
  var RESUME_PATIENCE_MS = 250;
  function quiet() {
    if (page.activeCues === 0 && page.audio && page.audio.state === 'running')
      page.audio.suspend().catch(function () {});
  }
  // Plays `buffer` for `seconds` and calls `done` when they have passed.
  // The clock ends the wait even when no device plays the cue, or when the
  // browser holds the context (a hidden tab, a resume that does not come).
  page.playCue = function (buffer, seconds, done) {
    page.activeCues++;
    clearTimeout(page.quietTimer);
    var ended = false, started = false;
    var end = function () {
      if (ended) return;
      ended = true;
      if (--page.activeCues === 0) page.quietTimer = setTimeout(quiet, QUIET_MS);
      done();
    };
    var start = function () {
      if (started) return;
      started = true;
      var guard = setTimeout(end, seconds * 1000);
      if (!page.audio) return;
      var source = page.audio.createBufferSource();
      source.buffer = buffer;
      source.connect(page.audio.destination);
      source.onended = function () { clearTimeout(guard); end(); };
      source.start(0, 0, seconds);
    };
    if (page.audio && page.audio.state === 'suspended') {
      page.audio.resume().then(start, start);
      setTimeout(start, RESUME_PATIENCE_MS);
    } else {
      start();
    }
  };

  // --- What the board says, for a screen reader ----------------------------------
  // After each handled input the page reads the game's labels and announces
  // in its live region what changed: what a sighted player reads there.
  var COUNTERS = ['movesnumLabel', 'togoLabel', 'freenumLabel'];
  var lastWords = {};
  page.board = function () {
    var report = typeof Module._quorvel_board_report === 'function' ? Module._quorvel_board_report : null;
    if (!report || !page.ready || page.ended) return null;
    try { return JSON.parse(UTF8ToString(report())); } catch (e) { return null; }
  };
  function wordsOf(name, label) {
    var caption = label.caption.replace(/\s+/g, ' ').trim();
    if (COUNTERS.indexOf(name) < 0) return caption;
    return label.hint.replace(/[.\s]+$/, '') + ': ' + caption;
  }
  page.announce = function () {
    var board = page.board();
    if (!board || !board.labels) return;
    var words = {}, said = [];
    Object.keys(board.labels).forEach(function (name) {
      var label = board.labels[name];
      if (label.showing && label.caption.trim()) words[name] = wordsOf(name, label);
    });
    var moves = board.labels.movesnumLabel;
    var dealt = moves && moves.showing && moves.caption.trim() === '0' &&
      lastWords.movesnumLabel !== words.movesnumLabel;
    if (dealt) said.push('Dealt.');
    Object.keys(words).forEach(function (name) {
      if (words[name] !== lastWords[name] && !(dealt && name === 'welcomeLabel')) said.push(words[name]);
    });
    lastWords = words;
    if (!said.length) return;
    var region = byId('announce');
    region.textContent = said.join(' ');
    window.quorvel.announced.push(region.textContent);
  };

  // --- Start ---------------------------------------------------------------------
  // Browsers start audio only after a gesture, and the game's start-up check
  // plays two cues before anything is drawn. So the program starts only when
  // the player uses the start overlay (a click, a tap, Enter or Space): that
  // gesture unlocks audio, and the check then really plays (and really finds
  // a wave file missing). Input from then on waits in the queue.
  page.startable = false;
  page.start = function () {
    if (!page.startable) return;
    page.startable = false;
    page.started = true;
    page.times.start = performance.now();
    var Context = window.AudioContext || window.webkitAudioContext;
    try { page.audio = Context ? new Context() : null; } catch (e) { page.audio = null; }
    page.decoder = page.audio || offlineDecoder();
    var resumed = page.audio ? page.audio.resume().catch(function () {}) : Promise.resolve();
    var overlay = byId('start');
    resumed.then(decodeWaves).then(function () {
      overlay.hidden = true;
      page.focusGame();
      // Waits in the queue until the game has started and offers its bar.
      var code = codeInAddress();
      if (code) page.push({ type: 8, key: BAR.PLAY_CODE, text: code });
      removeRunDependency('quorvel-start');
    });
  };
  function showStartOverlay() {
    var overlay = byId('start');
    overlay.hidden = false;
    overlay.classList.add('ready');
    overlay.setAttribute('role', 'button');
    overlay.tabIndex = 0;
    var touch = window.matchMedia && window.matchMedia('(pointer: coarse)').matches;
    byId('start-text').textContent = touch ? 'Tap to play' : 'Click or press Enter to play';
    page.times.overlay = performance.now();
    page.startable = true;
    window.quorvel.overlay = true;
    window.dispatchEvent(new Event('quorvel-loaded'));
    overlay.addEventListener('click', page.start);
    overlay.focus();
  }

  page.setIdle = function (idle) {
    window.quorvel.idle = idle;
    if (idle && page.ready) setTimeout(page.announce, 0);
  };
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

  // A page that cannot start says what failed, in place of its "Loading...".
  var lastError = '';
  page.fail = function (what) {
    if (window.quorvel.failed) return;
    var text = String(what || lastError || 'unknown error');
    if (/Content Security Policy|unsafe-eval|wasm-eval/i.test(text + ' ' + lastError))
      text = 'the page\'s content policy forbids WebAssembly (it needs \'wasm-unsafe-eval\')';
    else if (/wasm binary|fetching of the wasm|\.wasm/i.test(text))
      text = 'the program file quorvel.wasm did not load';
    window.quorvel.failed = text;
    page.startable = false;
    var overlay = byId('start');
    overlay.hidden = false;
    overlay.classList.remove('ready');
    overlay.classList.add('failed');
    byId('start-text').textContent = 'The game could not start: ' + text + '.';
  };

  window.quorvel = { ready: false, overlay: false, ended: false, idle: false, failed: null,
                     times: page.times, settingsKey: SETTINGS_KEY, announced: [],
                     board: function () { return page.board(); },
                     audioState: function () { return page.audio ? page.audio.state : 'none'; } };

  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    page.canvas = byId('screen');
    page.context = page.canvas.getContext('2d', { alpha: false });
    // Until the program's first frame the canvas shows the window colour.
    page.context.fillStyle = 'rgb(98, 98, 255)';
    page.context.fillRect(0, 0, page.canvas.width, page.canvas.height);
    var bar = function (id, action) {
      byId(id).addEventListener('click', function () {
        action();
        // The game's keys go to the game again, not to the button.
        page.focusGame();
      });
    };
    bar('export', exportSettings);
    bar('window-box', function () {
      if (page.ready && !page.ended && !page.modal) page.push({ type: 7 });
    });
    var chooser = byId('import-file');
    byId('import').addEventListener('click', function () { chooser.click(); });
    chooser.addEventListener('change', function () {
      importSettings(chooser.files[0]);
      chooser.value = '';
      page.focusGame();
    });
    bar('bar-undo', function () { page.askBar(BAR.UNDO); });
    bar('bar-redo', function () { page.askBar(BAR.REDO); });
    bar('bar-code', copyCode);
    bar('bar-play-code', function () {
      if (page.ready && !page.ended) page.askForCode('', '');
    });
    bar('bar-show-move', function () { page.askBar(BAR.SHOW_MOVE); });
    bar('bar-continue', function () { page.askBar(BAR.CONTINUE); });
    bar('bar-statistics', function () { page.askBar(BAR.STATISTICS); });
    bar('bar-hide', function () { page.askBar(BAR.HIDE); });
    bar('bar-bring-back', function () { page.askBar(BAR.SHOW); });
    var undo = byId('undo-import');
    undo.hidden = stored(REPLACED_KEY) === null && stored(REPLACED_STATISTICS_KEY) === null;
    bar('undo-import', undoImport);
    // A code typed or pasted into the address of the open page.
    window.addEventListener('hashchange', function () {
      var code = codeInAddress();
      if (code && (!page.barState || code !== page.barState.code)) page.askBar(BAR.PLAY_CODE, code);
    });
    listen();
    if (!storage) warnStorage();
    var notice = stored(NOTICE_KEY);
    if (notice) { store(NOTICE_KEY, null); setStatus(notice); }
    addRunDependency('quorvel-assets');
    addRunDependency('quorvel-start');
    Promise.all([loadFonts(), loadPictures(), fetchWaves()]).then(function () {
      if (window.quorvel.failed) return;
      removeRunDependency('quorvel-assets');
      showStartOverlay();
    }, function (e) { page.fail(e && e.message ? e.message : e); });
  });
  Module.onAbort = function (what) { page.fail(what); };
  // Browsers load no program for a page opened from a file.
  if (location.protocol === 'file:')
    page.fail('a page opened from a file cannot load its program; serve its folder ' +
              '(python3 -m http.server, say) and open it from there');
  Module.print = function (t) { console.log(t); };
  Module.printErr = function (t) { lastError = String(t); console.warn(t); };

  return page;
})();
