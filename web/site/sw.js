// Keeps every file of the page so that it opens and works without a network. The build writes
// the page's version into VERSION; a new version takes all files anew and drops the old ones.
const VERSION = '@PAGE_VERSION@';
const CACHE = `worksheet-${VERSION}`;
const FILES = [
  './', 'style.css', 'page.js', 'surface_worker.js', 'worksheet.js', 'fonts/gothic.woff2',
  'fonts/mincho.woff2', 'manifest.webmanifest', 'icon.svg', 'icon-180.png', 'icon-192.png',
];

// Each file is asked of the server past the browser's own fresh copy ("no-cache"), so that
// nothing older than the server's file is ever kept, but with the browser's copy's validator:
// a file that the page has just loaded, or that an update leaves as it was, comes back as "not
// modified" from the browser's copy, and the first visit downloads each file once (a fetch past
// the browser's copy altogether would download every file a second time). index.html is the
// file of the page's address, kept under both names.
self.addEventListener('install', (event) => {
  event.waitUntil(
    caches.open(CACHE)
      .then((cache) => cache.addAll(FILES.map((f) => new Request(f, {cache: 'no-cache'})))
        .then(() => cache.match('./'))
        .then((page) => cache.put('index.html', page)))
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
