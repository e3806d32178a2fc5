// The service worker of the browser build: it keeps every file of one build in a cache named after the
// build's version, so a second visit starts without the network, and a new build (a new version, so a
// new worker) fills its own cache, takes over, and deletes the old one.
// - The page itself: from the network when there is one (so a new build is seen on the next visit),
//   else from the cache.
// - Everything else: from the cache, else from the network (and kept). The page asks for the game's
//   files at versioned addresses (hoprace.js?v=VERSION), so a cached copy is always the right one.
"use strict";
const VERSION = "@HOP_VERSION@";
const CACHE = `hoprace-${VERSION}`;
const FILES = ["index.html", `hoprace.js?v=${VERSION}`, `hoprace.wasm?v=${VERSION}`, "manifest.webmanifest",
  "icon-192.png", "icon-512.png", `Comfortaa-Bold.ttf?v=${VERSION}`];

self.addEventListener("install", (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    await Promise.all(FILES.map(async (file) => {
      const request = new Request(file, { cache: "reload" });
      // A versioned file the page already fetched through the old worker is this build's: no second download.
      const known = file.includes("?v=") ? await caches.match(request) : undefined;
      await cache.put(request, known || (await fetch(request)));
    }));
    await self.skipWaiting();
  })());
});

self.addEventListener("activate", (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys())
      if (name.startsWith("hoprace-") && name !== CACHE) await caches.delete(name);
    await self.clients.claim();
  })());
});

async function fromNetworkFirst(request) {
  try {
    const response = await fetch(request);
    if (response.ok) (await caches.open(CACHE)).put("index.html", response.clone());
    return response;
  } catch (error) {
    const cached = await caches.match("index.html", { cacheName: CACHE }) || await caches.match("index.html");
    if (cached) return cached;
    throw error;
  }
}

async function fromCacheFirst(request) {
  const cached = await caches.match(request);
  if (cached) return cached;
  const response = await fetch(request);
  if (response.ok) (await caches.open(CACHE)).put(request, response.clone());
  return response;
}

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(request.mode === "navigate" ? fromNetworkFirst(request) : fromCacheFirst(request));
});
