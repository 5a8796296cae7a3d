// @ts-check
// How the program's file comes from the server, for the page and for its
// service worker alike: compressed, whatever the server does. A server that
// compresses it (brotli or gzip, as the browser asks) sends it so; from a
// server that sends every file as it is, the gzip copy beside it is fetched
// and unpacked here instead: by the browser where it can
// (DecompressionStream), by fflate.js where it cannot (Safari before 16.4,
// Firefox before 113), which the page loads only then. Resolves to a
// response whose body is the program itself, and whose "sent" is how much
// the server sends of it, when the server says.
"use strict";
// The page's one global, self.tervalo (ARCHITECTURE.md, "The web page and
// the program"), made by whichever of its scripts runs first.
self.tervalo = self.tervalo || {};

// A stream of what another brings, each piece passed through `each`, which
// hands on what it makes of it (`put`); `end` hands on the rest. Made of
// the stream's reader, as every browser has it (TransformStream came to
// Firefox in 102, to Safari in 14.1).
/** @type {Tervalo.Shared["pipe"]} */
self.tervalo.pipe = function (body, each, end = () => {}) {
  const reader = body.getReader();
  return new ReadableStream({
    async pull(controller) {
      const put = (piece) => controller.enqueue(piece);
      const { done, value } = await reader.read();
      if (done) {
        end(put);
        controller.close();
      } else {
        each(value, put);
      }
    },
    cancel: (reason) => reader.cancel(reason),
  });
};

// Whether the browser unpacks gzip itself: DecompressionStream, and a
// stream to pipe through it.
self.tervalo.browserUnpacks = typeof DecompressionStream === "function"
  && typeof ReadableStream === "function" && typeof ReadableStream.prototype.pipeThrough === "function";

// The gzip copy unpacked: by the browser, or by fflate.js.
function gunzipped(body) {
  if (self.tervalo.browserUnpacks)
    return body.pipeThrough(new DecompressionStream("gzip"));
  let put = null;
  const inflater = new self.fflate.Gunzip((piece) => put(piece));
  return self.tervalo.pipe(body, (piece, to) => {
    put = to;
    inflater.push(piece);
  }, (to) => {
    put = to;
    inflater.push(new Uint8Array(0), true);
  });
}

/** @type {Tervalo.Shared["fetchProgram"]} */
self.tervalo.fetchProgram = async function (url, init = {}) {
  const sent = (response) => Number(response.headers.get("Content-Length")) || 0;
  const asItIs = async () => {
    const response = await fetch(url, init);
    return Object.assign(response, { sent: sent(response) });
  };
  // A page that carries the program's gzip copy (tervalo.html) reads it
  // from itself, unpacked as it is read.
  const carried = self.tervalo.carried && self.tervalo.carried.files[url + ".gz"];
  if (carried) {
    // Decoded here, not fetched as a data: address: the page's policy lets
    // it fetch nothing but its own site's files.
    const text = atob(carried);
    const packed = new Uint8Array(text.length);
    for (let i = 0; i < text.length; i++)
      packed[i] = text.charCodeAt(i);
    const response = new Response(gunzipped(new Response(packed).body), { headers: { "Content-Type": "application/wasm" } });
    return Object.assign(response, { sent: carried.length * 3 / 4 });
  }
  // A page whose kept copy serves it (its service worker) needs no network.
  const kept = self.navigator && self.navigator.serviceWorker && self.navigator.serviceWorker.controller;
  const canUnpack = self.tervalo.browserUnpacks || !!self.fflate;
  if (kept || !canUnpack)
    return asItIs();
  // Asked first with no body, so that nothing of the file as it is comes
  // over the network; a server that will not say sends the file as it is.
  let head = null;
  try {
    head = await fetch(url, { ...init, method: "HEAD" });
  } catch (e) {
    return asItIs();
  }
  const encoding = (head.headers.get("Content-Encoding") || "identity").toLowerCase();
  if (!head.ok || encoding !== "identity")
    return asItIs();
  const packed = await fetch(url + ".gz", init);
  if (!packed.ok || !packed.body)
    return asItIs();
  // A server that says the copy is gzip-encoded has the browser unpack it.
  const unpacked = packed.headers.get("Content-Encoding") ? packed.body : gunzipped(packed.body);
  const response = new Response(unpacked, { headers: { "Content-Type": "application/wasm" } });
  return Object.assign(response, { sent: sent(packed) });
};
