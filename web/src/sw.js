// The service worker: keeps the site's files in a cache of their own so that the page opens
// and computes without a network. Each published site has its own cache, named by the hash of
// its files (SITE_VERSION, set at build with SITE_FILES), so a new site replaces the old one
// whole; a page never mixes files of two sites. The user's data (inputs, coefficients, tables)
// lives in the page's own storage and is never touched here.
const kPrefix = 'vovazed-ider-';
const kCache = kPrefix + SITE_VERSION;
const kIndex = 'index.html';

self.addEventListener('install', (event) => {
  event.waitUntil(
    (async () => {
      const cache = await caches.open(kCache);
      // Past the HTTP cache: the files must be this site's, not an older copy.
      await cache.addAll(SITE_FILES.map((name) => new Request(name, { cache: 'reload' })));
      await self.skipWaiting();
    })(),
  );
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    (async () => {
      for (const name of await caches.keys())
        if (name.startsWith(kPrefix) && name !== kCache) await caches.delete(name);
      await self.clients.claim();
    })(),
  );
});

async function answer(request) {
  const cache = await caches.open(kCache);
  // Every address of the page (the inputs ride in its fragment) is the one index.html.
  const hit = await cache.match(request.mode === 'navigate' ? kIndex : request, {
    ignoreSearch: true,
  });
  return hit || fetch(request);
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(answer(request));
});
