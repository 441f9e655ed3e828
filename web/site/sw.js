// Brevanto's service worker: the site is kept in a cache when the page is first loaded, so that
// it starts again without a network, and quickly. A file in the cache is served from it at once
// and fetched again behind it, so a new build of the site is the one shown from the next start
// on; a file not yet cached comes from the network and is kept. A new VERSION starts a new
// cache and drops the old ones.
'use strict';
const VERSION = 'brevanto-site-1';

// Without these the page cannot start; the rest is kept as far as it exists.
const REQUIRED = ['./', 'index.html', 'app.js', 'page.css', 'brevanto_page.js', 'brevanto_page.wasm'];
const OPTIONAL = [
  'extras.js',
  'manifest.webmanifest',
  'icon.svg',
  'brevanto_batch.js',
  'brevanto_batch.wasm',
  'fonts/tahoma.ttf',
  'fonts/tahomabd.ttf',
  'images/icon.bmp',
  'images/logo.bmp',
];

self.addEventListener('install', (event) => {
  event.waitUntil(
    (async () => {
      const cache = await caches.open(VERSION);
      await cache.addAll(REQUIRED);
      await Promise.all(OPTIONAL.map((url) => cache.add(url).catch(() => undefined)));
      await self.skipWaiting();
    })(),
  );
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    (async () => {
      for (const name of await caches.keys()) {
        if (name !== VERSION && name.startsWith('brevanto-site-')) await caches.delete(name);
      }
      await self.clients.claim();
    })(),
  );
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(
    (async () => {
      const cache = await caches.open(VERSION);
      const cached = await cache.match(request, { ignoreSearch: true });
      const fresh = fetch(request).then(async (response) => {
        if (response.ok) await cache.put(request, response.clone());
        return response;
      });
      if (!cached) return fresh;
      // Answered from the cache at once; the copy is brought up to date behind it.
      event.waitUntil(fresh.catch(() => undefined));
      return cached;
    })(),
  );
});
