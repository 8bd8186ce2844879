// The service worker: keeps this version of the game (its files named by their content's hash)
// in a cache of its own, so that a second visit loads only the page and the game plays with the
// network gone. The page is asked of the network first (a new version is seen at once) and comes
// from the cache when there is no network; every other file of the version from the cache.
"use strict";
const VERSION = "@VERSION@";
const FILES = @FILES@;
const CACHE = "zorvane-" + VERSION;

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  // The caches of older versions go. A page already open stays as it loaded (no claim): the
  // worker serves the next visit.
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith("zorvane-") && n !== CACHE).map((n) => caches.delete(n)))));
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== location.origin) return;
  if (request.mode === "navigate") {
    event.respondWith(fetch(request).catch(() => caches.match("./", { cacheName: CACHE })));
    return;
  }
  event.respondWith(caches.match(request, { cacheName: CACHE, ignoreSearch: true })
    .then((hit) => hit || fetch(request)));
});
