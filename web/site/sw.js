// Brevanto's service worker: the site is kept in a cache when the page is first loaded, so that
// it starts again without a network, and quickly. Every file of the site is answered from the
// cache; where the browser can, straight from it without starting this worker (a static route),
// which saves the worker's start on every page start. A file the cache does not hold comes from
// the network.
// VERSION names the build: `make web` writes a digest of the site's files into it, so a new
// build is a new worker. The browser fetches this file again whenever the page is opened with a
// network; a new one installs beside the old (its own cache, filled from the network), takes
// over, drops the old caches, and the next start shows the new build.
'use strict';
const VERSION = 'brevanto-site-@SITE_DIGEST@';

// Without these the page cannot start (the built index.html holds the style sheet and the
// page's scripts); the rest is kept as far as it exists.
const REQUIRED = ['./', 'index.html', 'brevanto_page.wasm'];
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
      if (event.addRoutes && self.URLPattern) {
        const scope = new URL(self.registration.scope).pathname;
        // Only a shortcut: where the route is refused, the fetch handler below answers.
        try {
          await event.addRoutes({
            condition: { urlPattern: new URLPattern({ pathname: scope + '*' }) },
            source: { cacheName: VERSION },
          });
        } catch (e) {
          console.warn('Brevanto: no static route: ' + e.message);
        }
      }
      const cache = await caches.open(VERSION);
      // Fetched past the browser's HTTP cache: the files of this build, not older copies.
      await cache.addAll(REQUIRED.map((url) => new Request(url, { cache: 'no-cache' })));
      const keep = (url) => cache.add(new Request(url, { cache: 'no-cache' })).catch(() => undefined);
      await Promise.all(OPTIONAL.map(keep));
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

// Where the browser has no static routes.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(
    (async () => {
      const cache = await caches.open(VERSION);
      return (await cache.match(request, { ignoreSearch: true })) || fetch(request);
    })(),
  );
});
