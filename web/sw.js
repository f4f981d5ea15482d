// Keeps the game's files on the device, so the second visit starts from them and a phone without a
// connection plays. Each file is kept under its content hash; scripts/web-dist.js writes the list below
// at build time. A new build changes the list and so this file: the browser installs the new worker
// beside the running one, which fetches only the files whose hash changed, and it takes over at the
// next start of the game (when no page of the old one is open any more).
"use strict";
const FILES = {/* FILES */};
const STORE = "velkoris-files";

function keyOf(name) {
  return new URL(name + "?h=" + FILES[name], self.registration.scope).href;
}

function nameOf(request) {
  const url = new URL(request.url);
  const scope = new URL(self.registration.scope);
  if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return null;
  if (request.mode === "navigate") return "index.html"; // the page, whatever its query says
  const name = url.pathname.slice(scope.pathname.length) || "index.html";
  return Object.prototype.hasOwnProperty.call(FILES, name) ? name : null;
}

self.addEventListener("install", (event) => {
  event.waitUntil((async () => {
    const store = await caches.open(STORE);
    for (const name of Object.keys(FILES)) {
      const key = keyOf(name);
      if (await store.match(key)) continue; // unchanged since a build this device already has
      // Revalidated against the server: the copy the page itself just loaded is not sent twice.
      const response = await fetch(new Request(new URL(name, self.registration.scope).href, {cache: "no-cache"}));
      if (!response.ok) throw new Error(name + ": " + response.status);
      // A file that is not the one listed (a build replaced mid-way) fails the install; the next start
      // tries again.
      const digest = new Uint8Array(await crypto.subtle.digest("SHA-256", await response.clone().arrayBuffer()));
      const hash = Array.from(digest.slice(0, 8), (b) => b.toString(16).padStart(2, "0")).join("");
      if (hash !== FILES[name]) throw new Error(name + " is not the build's (" + hash + ")");
      await store.put(key, response);
    }
  })());
});

self.addEventListener("activate", (event) => {
  event.waitUntil((async () => {
    // Only the files of this build stay.
    const store = await caches.open(STORE);
    const wanted = new Set(Object.keys(FILES).map(keyOf));
    for (const request of await store.keys())
      if (!wanted.has(request.url)) await store.delete(request);
    await self.clients.claim();
  })());
});

self.addEventListener("fetch", (event) => {
  if (event.request.method !== "GET") return;
  const name = nameOf(event.request);
  if (!name) return;
  event.respondWith((async () => {
    const store = await caches.open(STORE);
    return (await store.match(keyOf(name))) || fetch(event.request);
  })());
});
