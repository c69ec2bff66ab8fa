// The page's service worker: keeps every file of the page at the first visit, so that the page
// installs and plays offline after it. tools/web/publish.py fills in PAGE: the files of this
// publication (their names change with their contents) and a version that changes with any.
'use strict';
const PAGE = {"version": "unpublished", "files": []};
const CACHE = 'humppa-' + PAGE.version;
const INDEX = new URL('./', self.location).href;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(['./', ...PAGE.files])).then(() => self.skipWaiting()));
});

// A new publication's worker takes over at once and forgets the files of the ones before.
self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
      .then((names) => Promise.all(names.filter((n) => n.startsWith('humppa-') && n !== CACHE).map((n) => caches.delete(n))))
      .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  if (request.mode === 'navigate') {
    // The page itself from the server while there is one, so that a new publication shows;
    // offline, the one kept (whatever its query: ?t=, ?clock=).
    event.respondWith(fetch(request).catch(() => caches.open(CACHE).then((cache) => cache.match(INDEX))
        .then((kept) => kept || Response.error())));
    return;
  }
  // The other files never change under their names: the kept copy first.
  event.respondWith(caches.open(CACHE).then((cache) => cache.match(request, {ignoreSearch: true}))
      .then((kept) => kept || fetch(request)));
});
