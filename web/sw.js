// Keeps the game playable without a network: every file of the build is stored on the first visit,
// and a file the network cannot give is answered from the store. Online, the network comes first,
// so a new build is picked up on the next visit without any version number to bump.
'use strict';

const CACHE = 'ironpolis';
const BUILD = ['./', 'index.html', 'ironpolis.js', 'ironpolis.wasm', 'ironpolis.data', 'ironpolis.worker.js',
               'manifest.webmanifest',
               'icons/icon-192.png', 'icons/icon-512.png', 'icons/icon.svg'];

self.addEventListener('install', (event) => {
  // A file the build does not have is left out rather than failing the whole install.
  event.waitUntil(caches.open(CACHE)
    .then((cache) => Promise.all(BUILD.map((file) => cache.add(file).catch(() => {}))))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => event.waitUntil(self.clients.claim()));

self.addEventListener('fetch', (event) => {
  const request = event.request;
  // Only the build's own files: the promotion feed and its pictures take their own failed-fetch
  // path offline, and are never kept here.
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(fetch(request)
    .then((answer) => {
      if (answer.status === 200) {
        const copy = answer.clone();
        caches.open(CACHE).then((cache) => cache.put(request, copy));
      }
      return answer;
    })
    .catch(() => caches.match(request, { ignoreSearch: request.mode === 'navigate' })
      .then((kept) => kept || Response.error())));
});
