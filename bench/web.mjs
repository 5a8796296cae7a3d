// Times two sites' pages in Debian's Chromium, headless, alternately: from
// navigation to the first complete frame (the first frame the screen shows
// that equals the page once it has settled, from Chromium's own stream of
// frames: the window seen), and from Qt's drawing of what that frame shows
// to the frame (how long the page kept it unseen), on a first visit (a new profile) and from the site's kept copy
// (a second visit, served by its service worker); and each page's memory
// once settled: its WebAssembly memory and its JavaScript heap; and from
// the page's user timing "tervalo-seen" (the moment it shows the window) to
// that frame, the moment seen a second way.
// With TERVALO_BENCH_LAYER set, also the work of the page's layer for
// screen readers in each visit, timed where it runs: its descriptions of the
// window (the program's walk and the page's update, each one timer's task),
// its own timers, its script as it runs, and the screen's measure as Qt is
// told it; before the first complete frame and after.
// With TERVALO_BENCH_TWO_SITES set, BASELINE-SITE is another build of
// Tervalo (an older one, say), shown by its own layer as the first is.
// The sites are served with their brotli copies, as docs/web.md's servers
// serve them; with TERVALO_BENCH_PLAIN set, every file as it is (a plain
// server); with TERVALO_BENCH_CPU=N, on Chromium's CPU slowed N times.
// With TERVALO_BENCH_EVAL set, both served with the site's policy but for
// eval allowed: to time a build whose glue makes code from strings against
// one whose glue does not.
// With TERVALO_BENCH_FILE=path/to/tervalo.html, that one file opened from
// the disk (file://, from a folder of its own) against SITE from nginx set
// up as docs/web.md says: first visits only (a file keeps nothing).
// Usage: node bench/web.mjs SITE BASELINE-SITE [rounds]
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { pathToFileURL } from "node:url";
import { createRequire } from "node:module";
import { serveSite, launchChromium, shut, policy } from "../tests/web/site.mjs";
import { freePort, nginxConfig, started } from "../tests/web/servers.mjs";

const require = createRequire(new URL("../tests/web/package.json", import.meta.url));
const puppeteer = require("puppeteer-core");

const [siteA, siteB, roundsArg] = process.argv.slice(2);
const rounds = Number(roundsArg || 9);
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const settled = 2500; // ms after the program has started that the page is taken as settled

// Both served as a server that sends the brotli copies does (docs/web.md's
// nginx and Apache), unless told to send every file as it is.
const brotli = !process.env.TERVALO_BENCH_PLAIN;
const sitePolicy = process.env.TERVALO_BENCH_EVAL
  ? policy.replace("script-src 'self'", "script-src 'self' 'unsafe-eval'") : policy;
const file = process.env.TERVALO_BENCH_FILE;
const other = file ? "nginx" : process.env.TERVALO_BENCH_TWO_SITES ? "other" : "one line";
const servers = {};
const urls = {};
const work = fs.mkdtempSync(path.join(os.tmpdir(), "tervalo-bench-"));
let nginx = null;
if (file) {
  fs.mkdirSync(path.join(work, "alone"));
  fs.copyFileSync(file, path.join(work, "alone", "tervalo.html"));
  urls.tervalo = pathToFileURL(path.join(work, "alone", "tervalo.html")).href;
  const port = await freePort();
  nginx = await started("/usr/sbin/nginx", ["-c", nginxConfig(path.resolve(siteA), work, port), "-p", work], port);
  urls.nginx = `http://127.0.0.1:${port}/`;
  console.log("tervalo: tervalo.html from file://; nginx: the site, as docs/web.md sets nginx up");
} else {
  servers.tervalo = await serveSite(siteA, 0, { brotli, sitePolicy });
  servers[other] = await serveSite(siteB, 0, { brotli, sitePolicy });
  for (const [name, server] of Object.entries(servers))
    urls[name] = server.url;
}

// The program's WebAssembly memory, caught as it is made.
function watchMemory() {
  const instantiate = WebAssembly.instantiate;
  WebAssembly.instantiate = async (...call) => {
    const made = await instantiate.apply(WebAssembly, call);
    const instance = made.instance || made;
    window.benchMemory = Object.values(instance.exports).find((e) => e instanceof WebAssembly.Memory);
    return made;
  };
}

// When Qt draws a window on its canvas (every frame of it is one
// putImageData), in the page's own time. The one-line page has no layer to
// say when its window may be seen: it is shown as soon as Qt has drawn it,
// as the page would show a window whose layer was whole at once.
function watchDrawn(showOnDraw) {
  const draws = window.benchDraws = [];
  const put = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function (...args) {
    const result = put.apply(this, args);
    draws.push(performance.now());
    if (showOnDraw && draws.length === 1)
      setTimeout(() => window.dispatchEvent(new Event("tervalowhole")), 0);
    return result;
  };
}

// The layer's work, timed in the page (TERVALO_BENCH_LAYER): a timer's task
// is the layer's if the layer set the timer or the page was told of the
// window in it.
function watchLayer() {
  const work = window.benchLayer = { tasks: [], measures: [] };
  let told = false;
  const setTimeoutOwn = window.setTimeout;
  window.setTimeout = function (callback, ms, ...rest) {
    if (typeof callback !== "function")
      return setTimeoutOwn.call(window, callback, ms, ...rest);
    const fromLayer = /tervalo-layer\.js/.test(new Error().stack);
    return setTimeoutOwn.call(window, function (...args) {
      const at = performance.now();
      told = false;
      try {
        return callback.apply(this, args);
      } finally {
        if (fromLayer || told)
          work.tasks.push({ at, ms: performance.now() - at, told });
      }
    }, ms, ...rest);
  };
  // The layer's script as it runs: from its first look for an element to
  // its handing the page its functions.
  const find = Document.prototype.getElementById;
  let began = null;
  Document.prototype.getElementById = function (id) {
    if (began === null && /tervalo-layer\.js/.test(new Error().stack))
      began = performance.now();
    return find.call(this, id);
  };
  let layer;
  // The page's namespace, made before its scripts, which keep it.
  window.tervalo = window.tervalo || {};
  Object.defineProperty(window.tervalo, "layer", {
    configurable: true,
    get: () => layer,
    set(value) {
      if (began !== null)
        work.tasks.push({ at: began, ms: performance.now() - began });
      Document.prototype.getElementById = find;
      const update = value.update;
      value.update = function (...args) {
        told = true;
        return update.apply(this, args);
      };
      layer = value;
    },
  });
  // The page's own measure of Qt's screen and windows, each call timed.
  const original = Element.prototype.getBoundingClientRect;
  let timed = original;
  Object.defineProperty(Element.prototype, "getBoundingClientRect", {
    configurable: true,
    get() {
      return timed;
    },
    set(own) {
      timed = function () {
        const at = performance.now();
        try {
          return own.apply(this, arguments);
        } finally {
          work.measures.push({ at, ms: performance.now() - at });
        }
      };
    },
  });
}

// One visit: the frames Chromium shows from navigation on, the first one
// equal to the settled page, and the memory then. Only the frames are
// compared with each other: a screenshot is encoded apart from them.
async function visit(context, url, baseline) {
  const page = await context.newPage();
  await page.setViewport({ width: 1366, height: 768 });
  await page.evaluateOnNewDocument(watchMemory);
  await page.evaluateOnNewDocument(watchDrawn, baseline);
  if (process.env.TERVALO_BENCH_LAYER)
    await page.evaluateOnNewDocument(watchLayer);
  const cdp = await page.createCDPSession();
  // With TERVALO_BENCH_CPU=N, Chromium's CPU slowed N times: a slow Chromebook.
  if (process.env.TERVALO_BENCH_CPU)
    await cdp.send("Emulation.setCPUThrottlingRate", { rate: Number(process.env.TERVALO_BENCH_CPU) });
  const frames = [];
  cdp.on("Page.screencastFrame", (frame) => {
    frames.push({ at: frame.metadata.timestamp * 1000, data: frame.data });
    cdp.send("Page.screencastFrameAck", { sessionId: frame.sessionId }).catch(() => {});
  });
  await cdp.send("Page.startScreencast", { format: "png", everyNthFrame: 1 });
  await page.goto(url);
  await page.waitForSelector("body[data-started]", { timeout: 60000 });
  await sleep(settled);
  await cdp.send("Page.stopScreencast");
  const origin = await page.evaluate(() => performance.timeOrigin);
  // Frames come when the page changes: the last one is the settled page.
  const final = frames.at(-1);
  const first = final && frames.find((f) => f.data === final.data);
  const memory = await page.evaluate(() => ({
    wasm: window.benchMemory ? window.benchMemory.buffer.byteLength : 0,
    heap: performance.memory ? performance.memory.usedJSHeapSize : 0,
    layer: window.benchLayer,
    draws: window.benchDraws,
    seen: performance.getEntriesByName("tervalo-seen")[0]?.startTime ?? null,
  }));
  await page.close();
  const frame = first ? first.at - origin : null;
  // Qt's last drawing shown in that frame: what the page waited for after
  // the window was drawn.
  const drawn = frame === null ? null : memory.draws.filter((at) => at <= frame).at(-1) ?? null;
  return { frame, drawn, frames: frames.length, ...memory, layer: layerWork(memory.layer, frame) };
}

// The layer's work before the frame and after it, in ms.
function layerWork(work, frame) {
  if (!work || frame === null)
    return null;
  const all = [...work.tasks, ...work.measures];
  const sum = (xs) => xs.reduce((s, x) => s + x.ms, 0);
  return {
    before: sum(all.filter((x) => x.at < frame)),
    after: sum(all.filter((x) => x.at >= frame)),
    measures: work.measures.length,
    firstDescribed: Math.min(...work.tasks.filter((t) => t.told).map((t) => t.at)) - frame,
  };
}

async function keep(context, url, baseline) {
  // The first visit leaves the site kept; wait until it is whole.
  const page = await context.newPage();
  // The page keeps itself once the window is whole, as its layer says; the
  // one-line page is told so as soon as Qt has drawn it, as in a visit.
  await page.evaluateOnNewDocument(watchDrawn, baseline);
  await page.goto(url);
  await page.evaluate(async () => {
    for (let i = 0; i < 600 && !document.body.dataset.started; i++)
      await new Promise((resolve) => setTimeout(resolve, 100));
    await navigator.serviceWorker.ready;
    for (let i = 0; i < 200; i++) {
      for (const name of await caches.keys()) {
        if (await (await caches.open(name)).match("tervalo.wasm"))
          return;
      }
      await new Promise((resolve) => setTimeout(resolve, 100));
    }
  });
  await page.close();
}

const median = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};
const range = (xs) => `${Math.min(...xs).toFixed(0)}–${Math.max(...xs).toFixed(0)}`;

const browser = await launchChromium(puppeteer);
try {
  const results = {};
  for (const name of Object.keys(urls))
    results[name] = { first: [], kept: [], wasm: [], heap: [], waited: { first: [], kept: [] },
                      seen: { first: [], kept: [] } };
  const ratios = { first: [], kept: [] };
  const layerRuns = { first: [], kept: [] };
  for (let r = 0; r < rounds; r++) {
    const round = {};
    // Alternately, first one then the other leading.
    const order = r % 2 ? [other, "tervalo"] : ["tervalo", other];
    for (const name of order) {
      const context = await browser.createBrowserContext();
      const first = await visit(context, urls[name], name === "one line");
      if (!file)
        await keep(context, urls[name], name === "one line");
      const kept = file ? { frame: null, drawn: null } : await visit(context, urls[name], name === "one line");
      await context.close();
      round[name] = { first, kept };
      const into = results[name];
      if (first.frame !== null)
        into.first.push(first.frame);
      if (kept.frame !== null)
        into.kept.push(kept.frame);
      for (const [kind, v] of [["first", first], ["kept", kept]]) {
        if (v.drawn !== null)
          into.waited[kind].push(v.frame - v.drawn);
        if (v.seen !== null && v.seen !== undefined && v.frame !== null)
          into.seen[kind].push(v.frame - v.seen);
      }
      if (name === "tervalo") {
        for (const [kind, v] of [["first", first], ["kept", kept]]) {
          if (v.layer)
            layerRuns[kind].push({ ...v.layer, share: 100 * v.layer.before / v.frame });
        }
      }
      into.wasm.push(first.wasm);
      into.heap.push(first.heap);
    }
    for (const kind of ["first", "kept"]) {
      const a = round.tervalo[kind].frame;
      const b = round[other][kind].frame;
      if (a !== null && b !== null)
        ratios[kind].push(a / b);
    }
    console.log(`round ${r + 1}: ` + Object.entries(round).map(([name, v]) =>
      `${name} ${v.first.frame?.toFixed(0)}${file ? "" : ` / ${v.kept.frame?.toFixed(0)}`} ms`).join(", "));
  }
  for (const [name, v] of Object.entries(results)) {
    const kept = (xs) => file ? "" : `, from the kept copy ${median(xs).toFixed(0)} ms (${range(xs)})`;
    console.log(`${name}: navigation to first complete frame, first visit ${median(v.first).toFixed(0)} ms ` +
                `(${range(v.first)})${kept(v.kept)}; ` +
                `WebAssembly memory ${(median(v.wasm) / 1048576).toFixed(1)} MiB, JavaScript heap ` +
                `${(median(v.heap) / 1048576).toFixed(1)} MiB`);
    console.log(`${name}: seen after Qt drew it, first visit ${median(v.waited.first).toFixed(0)} ms ` +
                `(${range(v.waited.first)})${kept(v.waited.kept)}`);
    if (v.seen.first.length)
      console.log(`${name}: the frame after the page's mark "tervalo-seen", first visit ` +
                  `${median(v.seen.first).toFixed(0)} ms (${range(v.seen.first)})${kept(v.seen.kept)}`);
  }
  if (process.env.TERVALO_BENCH_LAYER) {
    for (const kind of ["first", "kept"]) {
      const work = layerRuns[kind];
      console.log(`the layer's work, ${kind === "first" ? "first visit" : "kept copy"}, median of ${work.length}: ` +
                  `before the first complete frame ${median(work.map((w) => w.before)).toFixed(2)} ms ` +
                  `(at most ${Math.max(...work.map((w) => w.before)).toFixed(2)}; ` +
                  `${median(work.map((w) => w.measures))} measures of the screen in all), ` +
                  `${median(work.map((w) => w.share)).toFixed(2)} % of the start-up; ` +
                  `after it ${median(work.map((w) => w.after)).toFixed(1)} ms, the first description ` +
                  `${median(work.map((w) => w.firstDescribed)).toFixed(0)} ms after the frame ` +
                  `(at the earliest ${Math.min(...work.map((w) => w.firstDescribed)).toFixed(0)})`);
    }
  }
  for (const kind of file ? ["first"] : ["first", "kept"]) {
    console.log(`ratio tervalo / ${other}, round by round, ${kind === "first" ? "first visit" : "kept copy"}: ` +
                `median ${median(ratios[kind]).toFixed(2)} (${Math.min(...ratios[kind]).toFixed(2)}–` +
                `${Math.max(...ratios[kind]).toFixed(2)})`);
  }
} finally {
  await browser.close();
  shut(...Object.values(servers));
  if (nginx)
    nginx.kill();
  fs.rmSync(work, { recursive: true, force: true });
}
