// The page's parts that need no browser: the input queue, key codes, the
// font names, the hard-edged text mask and the check of an imported
// settings file. Loaded first into the program's script (--pre-js) and on
// its own by the Node tests.
var QuorvelPure = (function () {
  'use strict';

  // Input waits here while the game is busy (a sound plays, a handler runs),
  // and is handled afterwards in the order it came. A run of mouse moves
  // with nothing in between keeps only its last position, so a long cue
  // cannot fill the queue with moves; presses and keys are never merged.
  var MOUSE_MOVE = 3;
  var QUEUE_LIMIT = 4096;

  function EventQueue() {
    this.items = [];
    this.dropped = 0;
  }
  EventQueue.prototype.push = function (event) {
    var last = this.items[this.items.length - 1];
    if (event.type === MOUSE_MOVE && last && last.type === MOUSE_MOVE) {
      this.items[this.items.length - 1] = event;
      return true;
    }
    if (this.items.length >= QUEUE_LIMIT) {
      // Nobody is taking events (the program has stopped); keep the oldest.
      this.dropped++;
      return false;
    }
    this.items.push(event);
    return true;
  };
  EventQueue.prototype.shift = function () { return this.items.shift(); };
  EventQueue.prototype.size = function () { return this.items.length; };

  // The key codes the game reads, from KeyboardEvent.code, so that the
  // letter keys mean the same key whatever the keyboard's layout.
  var NAMED_KEYS = {
    Space: 32, Escape: 27, Enter: 13, NumpadEnter: 13, Backspace: 8, Tab: 9,
    ArrowLeft: 37, ArrowUp: 38, ArrowRight: 39, ArrowDown: 40,
    Insert: 45, Delete: 46, Home: 36, End: 35, PageUp: 33, PageDown: 34
  };
  function keyCodeOf(code) {
    if (typeof code !== 'string') return 0;
    var m = /^Key([A-Z])$/.exec(code);
    if (m) return m[1].charCodeAt(0);
    m = /^Digit([0-9])$/.exec(code);
    if (m) return 48 + Number(m[1]);
    m = /^F([1-9]|1[0-2])$/.exec(code);
    if (m) return 111 + Number(m[1]);
    return NAMED_KEYS[code] || 0;
  }

  // The design's fonts, replaced as the desktop replaces them.
  var FAMILIES = {
    'arial': 'Liberation Sans',
    'ms sans serif': 'Liberation Sans',
    'comic sans ms': 'Comic Neue'
  };
  function familyOf(name) {
    return FAMILIES[String(name || 'Arial').toLowerCase()] || 'Liberation Sans';
  }
  function cssFont(font, ratio) {
    var px = Math.max(1, Math.round(font.pixelSize * (ratio || 1)));
    return (font.italic ? 'italic ' : '') + (font.bold ? 'bold ' : '') + px + 'px "' +
      familyOf(font.name) + '"';
  }

  // The desktop draws text without antialiasing. A 2D canvas always smooths
  // it, so every pixel at least half covered becomes the text colour and
  // every other one is left out.
  function hardEdgedText(pixels, rgb) {
    var r = (rgb >> 16) & 255, g = (rgb >> 8) & 255, b = rgb & 255;
    for (var i = 0; i < pixels.length; i += 4) {
      var on = pixels[i + 3] >= 128;
      pixels[i] = on ? r : 0;
      pixels[i + 1] = on ? g : 0;
      pixels[i + 2] = on ? b : 0;
      pixels[i + 3] = on ? 255 : 0;
    }
    return pixels;
  }

  // The greyed form of a disabled button's picture, as the desktop makes it:
  // a lighter grey in place of every colour, transparency kept.
  function greyed(pixels) {
    for (var i = 0; i < pixels.length; i += 4) {
      if (pixels[i + 3] === 0) continue;
      var gray = (pixels[i] * 11 + pixels[i + 1] * 16 + pixels[i + 2] * 5) >> 5;
      var v = Math.floor((gray + 2 * 200) / 3);
      pixels[i] = pixels[i + 1] = pixels[i + 2] = v;
    }
    return pixels;
  }

  // A settings file to import is taken only when the game's own reader
  // would find its settings in it: UTF-8 text (a byte-order mark allowed),
  // the first section "Form" holding at least one of the game's keys. Names
  // are compared as the reader compares them, ASCII letters without regard
  // to case; lines end at '\n', and blanks, tabs and '\r' around names and
  // values do not count.
  var SETTINGS_LIMIT = 1024 * 1024;  // the reader's own limit
  var SETTINGS_SECTION = 'form';
  var SETTINGS_KEYS = (function () {
    var keys = ['soundon', 'hintson', 'spotson', 'autoon', 'shape', 'nsize', 'track3'];
    ['curr', 'prev'].forEach(function (prefix) {
      for (var size = 3; size <= 5; ++size)
        for (var i = 0; i <= 5; ++i) keys.push(prefix + size + i);
    });
    return keys;
  })();
  function asciiLower(s) { return s.replace(/[A-Z]/g, function (c) { return c.toLowerCase(); }); }
  function trimmed(s) { return s.replace(/^[ \t\r]+|[ \t\r]+$/g, ''); }
  function sectionOf(line) {
    var s = trimmed(line);
    if (s.length < 2 || s[0] !== '[') return null;
    var close = s.indexOf(']');
    return close < 0 ? null : trimmed(s.substring(1, close));
  }
  function keyOf(line) {
    var s = trimmed(line);
    if (!s || s[0] === ';' || s[0] === '#' || s[0] === '[') return null;
    var eq = s.indexOf('=');
    return eq < 0 ? null : trimmed(s.substring(0, eq));
  }
  // The game's keys found in the settings text, in the order they come.
  function settingsKeysIn(text) {
    var lines = text.split('\n'), found = [], inForm = false;
    for (var i = 0; i < lines.length; ++i) {
      var section = sectionOf(lines[i]);
      if (section !== null) {
        if (inForm) break;  // the reader looks in the first "Form" section only
        inForm = asciiLower(section) === SETTINGS_SECTION;
        continue;
      }
      var key = inForm ? keyOf(lines[i]) : null;
      if (key !== null && SETTINGS_KEYS.indexOf(asciiLower(key)) >= 0) found.push(asciiLower(key));
    }
    return found;
  }
  // `bytes` (a Uint8Array) as settings text: { text } when the game can read
  // it, else { problem } saying why not, to follow "the file is ...".
  function readSettingsFile(bytes) {
    if (!bytes || typeof bytes.length !== 'number') return { problem: 'not a text file' };
    if (bytes.length > SETTINGS_LIMIT) return { problem: 'larger than a settings file can be' };
    var text;
    try {
      text = new TextDecoder('utf-8', { fatal: true }).decode(bytes);  // drops a leading BOM
    } catch (e) {
      return { problem: 'not a text file (not UTF-8)' };
    }
    if (/[\u0000-\u0008\u000e-\u001f\u007f]/.test(text)) return { problem: 'not a text file' };
    if (settingsKeysIn(text).length === 0)
      return { problem: 'not a settings file of the game: it has no section [Form] with the game\'s keys' };
    return { text: text };
  }

  return {
    EventQueue: EventQueue, QUEUE_LIMIT: QUEUE_LIMIT, keyCodeOf: keyCodeOf,
    familyOf: familyOf, cssFont: cssFont, hardEdgedText: hardEdgedText, greyed: greyed,
    readSettingsFile: readSettingsFile, settingsKeysIn: settingsKeysIn,
    SETTINGS_LIMIT: SETTINGS_LIMIT
  };
})();
