// The offline copy: every file of the game is kept in the cache at the first visit, and later
// visits are served from it (then refreshed from the network when it answers), so the game
// starts without a connection. The cache's name carries the build (scripts/build-web.sh
// writes it), so a new build replaces the old files.
const CACHE = "kestrune-@BUILD@";
const FILES = ["./", "index.html", "page.js", "kestrune.js", "kestrune.wasm", "kestrune.data",
               "manifest.webmanifest", "icon.svg", "icon-192.png", "icon-512.png"];

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n !== CACHE).map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

self.addEventListener("fetch", (event) => {
  if (event.request.method !== "GET") return;
  const url = new URL(event.request.url);
  if (url.origin !== self.location.origin) return;
  // The address's query (?trace=1) does not make another file.
  event.respondWith(caches.open(CACHE).then((cache) =>
    cache.match(event.request, {ignoreSearch: true}).then((cached) => cached || fetch(event.request))));
});
