// The calls of web/quorvel_web.h (--js-library). The page's state and its
// DOM work live in QuorvelPage (web/page.js); these only move values between
// the program's memory and the page. qweb_play_sound, qweb_wait_event and
// qweb_message_box wait through Asyncify.
mergeInto(LibraryManager.library, {
  $QWeb__deps: ['$Asyncify'],
  $QWeb: {
    // A call that waits is made a second time when the program resumes, and
    // must then reach Asyncify.handleSleep again to finish the resume, so
    // its shortcuts that answer at once are only for a first call.
    resuming: function () { return Asyncify.state === Asyncify.State.Rewinding; },
    longestCueSeconds: 3,
    fontOf: function (ptr) {
      // struct QwebFont { const char* name; int pixelSize, bold, italic, underline; }
      var namePtr = HEAP32[ptr >> 2];
      return {
        name: namePtr ? UTF8ToString(namePtr) : 'Arial',
        pixelSize: HEAP32[(ptr + 4) >> 2] || 11,
        bold: HEAP32[(ptr + 8) >> 2] !== 0,
        italic: HEAP32[(ptr + 12) >> 2] !== 0,
        underline: HEAP32[(ptr + 16) >> 2] !== 0
      };
    },
    // Copies w x h RGBA pixels of a 2D context into the program's memory.
    copyOut: function (context, ptr, w, h, process) {
      var data = context.getImageData(0, 0, w, h).data;
      if (process) process(data);
      HEAPU8.set(data, ptr);
    }
  },

  qweb_viewport_width: function () {
    var s = document.getElementById('stage');
    return Math.max(1, Math.floor(s ? s.clientWidth : window.innerWidth));
  },
  qweb_viewport_height: function () {
    var s = document.getElementById('stage');
    return Math.max(1, Math.floor(s ? s.clientHeight : window.innerHeight));
  },
  qweb_device_pixel_ratio: function () { return QuorvelPage.ratio(); },

  qweb_set_canvas_size: function (width, height) {
    var page = QuorvelPage, ratio = page.ratio();
    page.cssWidth = width;
    page.cssHeight = height;
    page.canvas.width = Math.ceil(width * ratio);
    page.canvas.height = Math.ceil(height * ratio);
    page.canvas.style.width = width + 'px';
    page.canvas.style.height = height + 'px';
  },

  // The picture's rows of the box, seen in place in the program's memory:
  // the canvas copies the box's own pixels from them, nothing else is copied.
  qweb_blit: function (ptr, stride, x, y, w, h) {
    var c = QuorvelPage.canvas;
    x = Math.max(0, x); y = Math.max(0, y);
    w = Math.min(w, c.width - x, (stride >> 2) - x);
    h = Math.min(h, c.height - y);
    if (w <= 0 || h <= 0 || (stride & 3)) return;
    var rows = new Uint8ClampedArray(HEAPU8.buffer, ptr + y * stride, stride * h);
    QuorvelPage.context.putImageData(new ImageData(rows, stride >> 2, h), 0, y, x, 0, w, h);
  },

  qweb_set_cursor: function (cssPtr) { QuorvelPage.setCursor(UTF8ToString(cssPtr)); },
  qweb_set_caption: function (textPtr) { document.title = UTF8ToString(textPtr); },
  qweb_set_window_box: function (mode) { QuorvelPage.setWindowBox(mode); },
  qweb_show_hint: function (textPtr, x, y) { QuorvelPage.showHint(UTF8ToString(textPtr), x, y); },

  qweb_text_metrics__deps: ['$QWeb'],
  qweb_text_metrics: function (fontPtr, textPtr, widthPtr, heightPtr, ascentPtr) {
    var ctx = QuorvelPage.scratchOf(1, 1);
    ctx.font = QuorvelPure.cssFont(QWeb.fontOf(fontPtr), 1);
    var m = ctx.measureText(UTF8ToString(textPtr));
    var ascent = Math.round(m.fontBoundingBoxAscent), descent = Math.round(m.fontBoundingBoxDescent);
    if (widthPtr) HEAP32[widthPtr >> 2] = Math.round(m.width);
    if (heightPtr) HEAP32[heightPtr >> 2] = ascent + descent;
    if (ascentPtr) HEAP32[ascentPtr >> 2] = ascent;
  },

  qweb_text_render__deps: ['$QWeb'],
  qweb_text_render: function (fontPtr, textPtr, rgb, ratio, ptr, w, h) {
    if (w <= 0 || h <= 0) return;
    var font = QWeb.fontOf(fontPtr);
    var ctx = QuorvelPage.scratchOf(w, h);
    ctx.font = QuorvelPure.cssFont(font, 1);
    var ascent = ctx.measureText('Hg').fontBoundingBoxAscent;
    ctx.font = QuorvelPure.cssFont(font, ratio);
    ctx.fillStyle = '#000';
    ctx.textBaseline = 'alphabetic';
    var text = UTF8ToString(textPtr), base = Math.round(ascent * ratio);
    ctx.fillText(text, 0, base);
    if (font.underline) {
      var width = ctx.measureText(text).width;
      var thick = Math.max(1, Math.round(font.pixelSize * ratio / 14));
      ctx.fillRect(0, base + thick, width, thick);
    }
    QWeb.copyOut(ctx, ptr, w, h, function (d) { QuorvelPure.hardEdgedText(d, rgb >>> 0); });
  },

  qweb_picture_size: function (namePtr, widthPtr, heightPtr) {
    var img = QuorvelPage.pictures[UTF8ToString(namePtr)];
    if (!img) return 0;
    HEAP32[widthPtr >> 2] = img.naturalWidth;
    HEAP32[heightPtr >> 2] = img.naturalHeight;
    return 1;
  },

  qweb_picture_render__deps: ['$QWeb'],
  qweb_picture_render: function (namePtr, greyed, ptr, w, h) {
    var img = QuorvelPage.pictures[UTF8ToString(namePtr)];
    if (!img || w <= 0 || h <= 0) return 0;
    var ctx = QuorvelPage.scratchOf(w, h);
    ctx.drawImage(img, 0, 0, w, h);
    QWeb.copyOut(ctx, ptr, w, h, greyed ? QuorvelPure.greyed : null);
    return 1;
  },

  qweb_sound_playable: function (namePtr) {
    var page = QuorvelPage;
    return page.decoder && page.sounds[UTF8ToString(namePtr)] !== null ? 1 : 0;
  },

  qweb_play_sound__deps: ['$Asyncify', '$QWeb'],
  qweb_play_sound: function (namePtr) {
    var page = QuorvelPage, name = UTF8ToString(namePtr);
    // Known to be missing or undecodable, or nothing to decode with: fail at once.
    if (!QWeb.resuming() && (!page.decoder || page.sounds[name] === null)) return 0;
    return Asyncify.handleSleep(function (wakeUp) {
      page.soundFor(name, function (buffer) {
        if (!buffer) { wakeUp(0); return; }
        // No cue holds the game longer than the desktop lets one.
        page.playCue(buffer, Math.min(buffer.duration, QWeb.longestCueSeconds), function () { wakeUp(1); });
      });
    });
  },

  qweb_next_event: function (ptr) {
    var e = QuorvelPage.queue.shift();
    if (!e) return 0;
    HEAP32[ptr >> 2] = e.type;
    HEAP32[(ptr + 4) >> 2] = e.key || 0;
    HEAP32[(ptr + 8) >> 2] = e.button || 0;
    HEAP32[(ptr + 12) >> 2] = e.x || 0;
    HEAP32[(ptr + 16) >> 2] = e.y || 0;
    HEAP32[(ptr + 20) >> 2] = e.shift || 0;
    HEAPF64[(ptr + 24) >> 3] = e.time || 0;
    if (e.type === 8) QuorvelPage.barText = e.text || '';
    return 1;
  },

  qweb_wait_event__deps: ['$Asyncify', '$QWeb'],
  qweb_wait_event: function (timeoutMs) {
    var page = QuorvelPage;
    if (!QWeb.resuming()) {
      if (page.queue.size() > 0) return 1;
      if (timeoutMs === 0) return 0;
    }
    return Asyncify.handleSleep(function (wakeUp) {
      var timer = 0;
      // Waiting with nothing queued: the program has done all it was given
      // (what a test waits for before it looks).
      page.setIdle(true);
      var wake = function () { page.setIdle(false); wakeUp(page.queue.size() > 0 ? 1 : 0); };
      page.waiter = function () { clearTimeout(timer); wake(); };
      if (timeoutMs > 0) timer = setTimeout(function () { page.waiter = null; wake(); }, timeoutMs);
    });
  },

  qweb_now_ms: function () { return performance.now(); },

  qweb_message_box__deps: ['$Asyncify'],
  qweb_message_box: function (captionPtr, textPtr, icon, buttonsPtr) {
    var caption = UTF8ToString(captionPtr), text = UTF8ToString(textPtr);
    var buttons = UTF8ToString(buttonsPtr).split('|').filter(function (b) { return b.length > 0; });
    return Asyncify.handleSleep(function (wakeUp) {
      QuorvelPage.messageBox(caption, text, icon, buttons, function (index) { wakeUp(index); });
    });
  },

  qweb_settings_read: function (outPtr, size) {
    var text = QuorvelPage.readSettings();
    if (text === null) return -1;
    if (size > 0) stringToUTF8(text, outPtr, size);
    return lengthBytesUTF8(text);
  },
  qweb_settings_write: function (textPtr) {
    return QuorvelPage.writeSettings(UTF8ToString(textPtr)) ? 1 : 0;
  },
  qweb_record_read: function (extensionPtr, outPtr, size) {
    var text = QuorvelPage.readRecord(UTF8ToString(extensionPtr));
    if (text === null) return -1;
    if (size > 0) stringToUTF8(text, outPtr, size);
    return lengthBytesUTF8(text);
  },
  qweb_record_write: function (extensionPtr, textPtr) {
    return QuorvelPage.writeRecord(UTF8ToString(extensionPtr), textPtr ? UTF8ToString(textPtr) : null) ? 1 : 0;
  },

  qweb_players_bar: function (flags, codePtr, lightPtr, lightKind, warningPtr) {
    QuorvelPage.setPlayersBar({
      shown: (flags & 1) !== 0, canUndo: (flags & 2) !== 0, canRedo: (flags & 4) !== 0,
      canShowMove: (flags & 8) !== 0, canContinue: (flags & 16) !== 0, hidden: (flags & 32) !== 0,
      code: UTF8ToString(codePtr), light: UTF8ToString(lightPtr), lightKind: lightKind,
      warning: UTF8ToString(warningPtr)
    });
  },
  qweb_players_bar_text: function (outPtr, size) {
    var text = QuorvelPage.barText || '';
    if (size > 0) stringToUTF8(text, outPtr, size);
    return lengthBytesUTF8(text);
  },
  qweb_players_bar_refused: function (codePtr, reasonPtr) {
    QuorvelPage.askForCode(UTF8ToString(codePtr), UTF8ToString(reasonPtr));
  },
  qweb_players_bar_statistics: function (valuesPtr, rows) {
    var values = [];
    for (var i = 0; i < rows * 8; ++i) values.push(HEAP32[(valuesPtr >> 2) + i]);
    QuorvelPage.showStatistics(values, rows);
  },

  qweb_ready: function () { QuorvelPage.markReady(); },
  qweb_quit: function () { QuorvelPage.quit(); }
});
