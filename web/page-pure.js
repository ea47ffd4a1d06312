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

  // A settings file to import: the INI text the desktop writes. Anything the
  // game's reader can take is taken (it falls back to defaults itself); only
  // what cannot be a settings file is refused: too large, or not text.
  var SETTINGS_LIMIT = 64 * 1024;
  function settingsProblem(text) {
    if (typeof text !== 'string') return 'not a text file';
    if (text.length > SETTINGS_LIMIT) return 'larger than a settings file can be';
    if (/[\u0000-\u0008\u000e-\u001f\u007f-\uffff]/.test(text)) return 'not a text file';
    return null;
  }

  return {
    EventQueue: EventQueue, QUEUE_LIMIT: QUEUE_LIMIT, keyCodeOf: keyCodeOf,
    familyOf: familyOf, cssFont: cssFont, hardEdgedText: hardEdgedText, greyed: greyed,
    settingsProblem: settingsProblem, SETTINGS_LIMIT: SETTINGS_LIMIT
  };
})();
