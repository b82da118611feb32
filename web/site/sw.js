// Keeps every file of the page so that it opens and works without a network. The build writes
// the page's version into VERSION; a new version fetches all files anew and drops the old ones.
const VERSION = '@PAGE_VERSION@';
const CACHE = `worksheet-${VERSION}`;
const FILES = [
  './', 'index.html', 'style.css', 'page.js', 'surface_worker.js', 'worksheet.js', 'fonts/gothic.woff2',
  'fonts/mincho.woff2', 'manifest.webmanifest', 'icon.svg', 'icon-180.png', 'icon-192.png',
];

self.addEventListener('install', (event) => {
  event.waitUntil(
    caches.open(CACHE)
      .then((cache) => cache.addAll(FILES.map((f) => new Request(f, {cache: 'reload'}))))
      .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches.keys()
      .then((keys) => Promise.all(keys.filter((k) => k !== CACHE).map((k) => caches.delete(k))))
      .then(() => self.clients.claim()));
});

// The page's own files from the cache, whatever the network does; anything else is not ours.
self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET' || new URL(event.request.url).origin !== location.origin) {
    return;
  }
  event.respondWith(
    caches.open(CACHE).then((cache) =>
      cache.match(event.request, {ignoreSearch: true}).then((hit) => hit ?? fetch(event.request))));
});
