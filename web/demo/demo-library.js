// What the library demonstration tells the browser test: window.quorvelDemo.
mergeInto(LibraryManager.library, {
  demo_begin: function () {
    var d = window.quorvelDemo = { log: [], ticks: 0, frames: 0 };
    // Counts the frames the page draws, to show that it goes on drawing
    // while the program waits for a cue.
    (function count() { d.frames++; requestAnimationFrame(count); })();
  },
  demo_log: function (textPtr) { window.quorvelDemo.log.push(UTF8ToString(textPtr)); },
  demo_set: function (keyPtr, value) { window.quorvelDemo[UTF8ToString(keyPtr)] = value; },
  demo_frames: function () { return window.quorvelDemo.frames; }
});
