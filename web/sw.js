// @ts-check
// Keeps what the site needs to start on the first visit, so that it starts
// with no network; the name changes with every change of the site, and a
// new one replaces the kept copy as soon as it has been fetched whole. The
// site's other files (its licence, notices, the large icon) are kept as
// they are first fetched: a pupil's first visit downloads none of them.
importScripts("tervalo-fetch.js");
// The worker's scope, as a service worker's (for the type checker).
const worker = /** @type {ServiceWorkerGlobalScope} */ (/** @type {unknown} */ (self));
// Where the browser cannot unpack gzip itself, fflate.js does, and is kept.
if (!self.tervalo.browserUnpacks)
  importScripts("fflate.js");
// The site as laid out, written in by the build on this line whole
// (scripts/web/site.sh): the kept copy's name, the files the start needs,
// and the rest. As it stands here, the page alone is kept.
const site = { kept: "tervalo", start: [], later: [] };
const kept = site.kept;
const files = ["./", ...site.start].concat(self.tervalo.browserUnpacks ? [] : ["fflate.js"]);
const later = site.later;
const program = "tervalo.wasm";

// Each file checked with the server, which sends only what the browser's
// cache does not already hold as it is now; the program compressed, as the
// page has it.
async function keepAll() {
  const cache = await caches.open(kept);
  /** @type {RequestInit} */
  const fresh = { cache: "no-cache" };
  await Promise.all([
    cache.addAll(files.filter((f) => f !== program).map((f) => new Request(f, fresh))),
    self.tervalo.fetchProgram(program, fresh).then((response) => {
      if (!response.ok)
        throw new Error(program + ": " + response.status);
      return cache.put(program, new Response(response.body, { headers: { "Content-Type": "application/wasm" } }));
    }),
  ]);
}

worker.addEventListener("install", (event) => {
  event.waitUntil(keepAll().then(() => worker.skipWaiting()));
});

worker.addEventListener("activate", (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith("tervalo-") && n !== kept).map((n) => caches.delete(n))))
    .then(() => worker.clients.claim()));
});

// What is kept is served from the copy; the rest goes to the network, and
// the site's other files are kept as they come.
const isLater = (url) => url.origin === location.origin && later.includes(url.pathname.split("/").pop());
worker.addEventListener("fetch", (event) => {
  if (event.request.method !== "GET")
    return;
  event.respondWith(caches.open(kept).then(async (cache) => {
    const found = await cache.match(event.request, { ignoreSearch: true });
    if (found)
      return found;
    const response = await fetch(event.request);
    if (response.ok && isLater(new URL(event.request.url)))
      await cache.put(event.request, response.clone());
    return response;
  }));
});
