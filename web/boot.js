// The first script of the game's page, before the program's own: it makes
// a program that does not arrive say so, and lets the page work offline.
(function () {
  'use strict';
  function say(text) {
    var start = document.getElementById('start'), words = document.getElementById('start-text');
    if (!start || !words || (window.quorvel && window.quorvel.failed)) return;
    start.hidden = false;
    start.className = 'failed';
    words.textContent = text;
    window.quorvel = window.quorvel || {};
    window.quorvel.failed = text;
  }
  // A script of the page that does not load (missing, blocked) is an error
  // event of its element, seen only while it goes down to the element.
  window.addEventListener('error', function (e) {
    var t = e.target;
    if (t && t.tagName === 'SCRIPT' && t.src)
      say('The game could not start: its script ' + t.src.replace(/^.*\//, '') + ' did not load.');
  }, true);
  // The service worker keeps every file of the game for a visit without
  // the network. Only the game's page has one (it names a manifest).
  var manifest = document.querySelector('link[rel="manifest"]');
  if (!manifest || !('serviceWorker' in navigator) || !/^https?:$/.test(location.protocol)) return;
  window.addEventListener('load', function () {
    navigator.serviceWorker.register('sw.js').then(function (registration) {
      // A new build's worker waits until this page has all its files (the
      // start overlay shows), so that it never gets half of each build.
      var offer = function (worker) {
        var go = function () { worker.postMessage('take-over'); };
        if (window.quorvel && window.quorvel.overlay) go();
        else window.addEventListener('quorvel-loaded', go, { once: true });
      };
      if (registration.waiting) offer(registration.waiting);
      registration.addEventListener('updatefound', function () {
        var worker = registration.installing;
        if (!worker) return;
        worker.addEventListener('statechange', function () {
          if (worker.state === 'installed' && navigator.serviceWorker.controller) offer(worker);
        });
      });
    }, function (e) { console.warn('no offline copy: ' + e); });
  });
})();
