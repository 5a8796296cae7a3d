// How the program's file comes from the server, for the page and for its
// service worker alike: compressed, whatever the server does. A server that
// compresses it (brotli or gzip, as the browser asks) sends it so; from a
// server that sends every file as it is, the gzip copy beside it is fetched
// and unpacked here instead. Resolves to a response whose body is the
// program itself, and whose "sent" is how much the server sends of it, when
// the server says.
"use strict";

self.tervaloFetchProgram = async function (url, init = {}) {
  const sent = (response) => Number(response.headers.get("Content-Length")) || 0;
  const asItIs = async () => {
    const response = await fetch(url, init);
    response.sent = sent(response);
    return response;
  };
  // A page whose kept copy serves it (its service worker) needs no network.
  const kept = self.navigator && self.navigator.serviceWorker && self.navigator.serviceWorker.controller;
  if (kept || typeof DecompressionStream !== "function")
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
  const unpacked = packed.headers.get("Content-Encoding")
    ? packed.body : packed.body.pipeThrough(new DecompressionStream("gzip"));
  const response = new Response(unpacked, { headers: { "Content-Type": "application/wasm" } });
  response.sent = sent(packed);
  return response;
};
