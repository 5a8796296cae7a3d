// Keeps the whole site on the first visit, so that it starts with no
// network; the name changes with every change of the site, and a new one
// replaces the kept copy as soon as it has been fetched whole.
const kept = "tervalo-@STAMP@";
// The site's files, written in by the build.
const files = ["./", @FILES@];

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(kept).then((cache) => cache.addAll(files.map((f) => new Request(f, { cache: "reload" }))))
                  .then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith("tervalo-") && n !== kept).map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

// What is kept is served from the copy; the rest goes to the network.
self.addEventListener("fetch", (event) => {
  if (event.request.method !== "GET")
    return;
  event.respondWith(caches.open(kept)
    .then((cache) => cache.match(event.request, { ignoreSearch: true }))
    .then((found) => found || fetch(event.request)));
});
