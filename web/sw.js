// The game's service worker: every file of the game's folder kept in one
// cache, so that a second visit and a reload work without the network.
// Generated from web/sw.js by web/tools/offline_files.py, which names the
// cache after a hash of the files: a new build is a new worker with a new
// cache, and the old cache goes when the new worker takes over.
'use strict';
var CACHE = '@CACHE_NAME@';
var FILES = @FILES@;

self.addEventListener('install', function (event) {
  event.waitUntil(caches.open(CACHE).then(function (cache) {
    // From the network, not from the browser's own cache of an older build.
    return cache.addAll(FILES.map(function (file) { return new Request(file, { cache: 'reload' }); }));
  }));
});

self.addEventListener('activate', function (event) {
  event.waitUntil(caches.keys().then(function (names) {
    return Promise.all(names.filter(function (name) {
      return name.indexOf('quorvel-') === 0 && name !== CACHE;
    }).map(function (name) { return caches.delete(name); }));
  }).then(function () { return self.clients.claim(); }));
});

// A page that has loaded all it needs lets a new build's worker take over
// at once: the page's next start then has the new build's files together.
self.addEventListener('message', function (event) {
  if (event.data === 'take-over') self.skipWaiting();
});

self.addEventListener('fetch', function (event) {
  var request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(caches.open(CACHE).then(function (cache) {
    return cache.match(request, { ignoreSearch: true }).then(function (kept) {
      if (kept) return kept;
      return fetch(request).catch(function (e) {
        // Offline, any page of the folder opens the game.
        if (request.mode === 'navigate') return cache.match('index.html');
        throw e;
      });
    });
  }));
});
