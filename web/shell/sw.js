// Keeps the site for offline use: every file of one build in a cache named for
// that build (a hash of the files), served from there first. A new
// build's worker fills its own cache and drops the old ones.
var CACHE = 'vpc-@VERSION@';
var FILES = [@FILES@];

self.addEventListener('install', function (e) {
  e.waitUntil(caches.open(CACHE).then(function (c) {
    return c.addAll(FILES);
  }).then(function () { return self.skipWaiting(); }));
});

self.addEventListener('activate', function (e) {
  e.waitUntil(caches.keys().then(function (names) {
    return Promise.all(names.filter(function (n) {
      return n.indexOf('vpc-') === 0 && n !== CACHE;
    }).map(function (n) { return caches.delete(n); }));
  }).then(function () { return self.clients.claim(); }));
});

self.addEventListener('fetch', function (e) {
  if (e.request.method !== 'GET') return;
  // The picture show's pages differ only in their query.
  e.respondWith(caches.open(CACHE).then(function (c) {
    return c.match(e.request, {ignoreSearch: true});
  }).then(function (hit) { return hit || fetch(e.request); }));
});
