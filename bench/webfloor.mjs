// What the page's ways round an older or weaker browser cost, in Debian's
// Chromium, headless, each pair run alternately round by round, first
// visits in new profiles, over a plain server (the gzip copy):
//   draw     the time to the window seen, with WebGL and without (Qt's 2D
//            canvas), the CPU as it is and slowed 4 times
//   unpack   the time to unpack the program's gzip copy in the page, by the
//            browser (DecompressionStream) and by fflate.js
//   slow     SITE against BEFORE-SITE (an earlier build) on a CPU slowed 4
//            times at 12 and at 1.6 Mbit/s: the time to the window seen, to
//            the first click on D that opens its notice (a click every
//            100 ms from navigation), and the share of the main thread busy
//            while the program downloads (Chromium's TaskDuration over the
//            time from navigation to "Iniciando Tervalo…")
// Usage: node bench/webfloor.mjs SITE [BEFORE-SITE] [rounds] [draw|unpack|slow ...]
import { createRequire } from "node:module";
import { serveSite, launchChromium, shut } from "../tests/web/site.mjs";
import { byMark, designed } from "../tests/web/screen.mjs";

const require = createRequire(new URL("../tests/web/package.json", import.meta.url));
const puppeteer = require("puppeteer-core");

const [site, before, roundsArg, ...parts] = process.argv.slice(2);
const rounds = Number(roundsArg || 9);
const which = parts.length ? parts : ["draw", "unpack", "slow"];
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const median = (list) => [...list].sort((a, b) => a - b)[Math.floor(list.length / 2)];
const servers = { after: await serveSite(site), before: before ? await serveSite(before) : null };

// A first visit: the ms from navigation to the window seen (its screen shown
// and visible), and with `press` to the first click on D that opens a
// notice; the main thread's busy share until "Iniciando Tervalo…".
async function visit({ url, flags = [], cpu = 1, line = 0, press = false }) {
  const browser = await launchChromium(puppeteer, flags);
  try {
    const tab = await browser.newPage();
    await tab.setViewport({ width: 1366, height: 768 });
    const cdp = await tab.createCDPSession();
    await cdp.send("Performance.enable");
    if (cpu > 1)
      await cdp.send("Emulation.setCPUThrottlingRate", { rate: cpu });
    if (line)
      await cdp.send("Network.emulateNetworkConditions",
                     { offline: false, latency: 20, downloadThroughput: line / 8, uploadThroughput: line / 8 });
    const busy = async () => (await cdp.send("Performance.getMetrics")).metrics.find((m) => m.name === "TaskDuration").value;
    const start = Date.now();
    const busyAtStart = await busy();
    tab.goto(url).catch(() => {});
    const result = {};
    let clicks = 0;
    while (Date.now() - start < 180000) {
      const now = await tab.evaluate(() => {
        const screen = document.getElementById("lienzo");
        const message = document.getElementById("mensaje");
        return { seen: !!screen && !screen.hidden && getComputedStyle(screen).visibility === "visible",
                 starting: !!message && message.textContent === "Iniciando Tervalo…",
                 notice: !!document.querySelector("#capa [role=dialog]"),
                 box: screen ? (({ x, y, width }) => ({ x, y, width }))(Element.prototype.getBoundingClientRect.call(screen)) : null };
      }).catch(() => ({}));
      const at = Date.now() - start;
      if (now.starting && result.downloaded === undefined) {
        result.downloaded = at;
        result.busy = ((await busy()) - busyAtStart) / (at / 1000);
      }
      if (now.seen && result.seen === undefined)
        result.seen = at;
      if (!press && result.seen !== undefined)
        break;
      if (press && now.notice) {
        result.pressed = at;
        result.clicks = clicks;
        break;
      }
      if (press && now.box && now.box.width > 0) {
        const scale = now.box.width / designed.width;
        await tab.mouse.click(now.box.x + byMark.D.x * scale, now.box.y + byMark.D.y * scale).catch(() => {});
        clicks++;
        await sleep(100);
      } else {
        await sleep(20);
      }
    }
    return result;
  } finally {
    await browser.close();
  }
}

// The gzip copy fetched whole, then unpacked in the page, by the browser or
// by fflate.js, timed there; ms.
async function unpack(how) {
  const browser = await launchChromium(puppeteer);
  try {
    const tab = await browser.newPage();
    await tab.goto(servers.after.url + "LICENSE.txt");
    await tab.addScriptTag({ url: servers.after.url + "fflate.js" });
    return await tab.evaluate(async (by) => {
      const packed = new Uint8Array(await (await fetch("tervalo.wasm.gz")).arrayBuffer());
      const body = () => new Response(packed).body;
      const at = performance.now();
      let stream;
      if (by === "DecompressionStream") {
        stream = body().pipeThrough(new DecompressionStream("gzip"));
      } else {
        const reader = body().getReader();
        let put = null;
        const inflater = new fflate.Gunzip((piece) => put(piece));
        stream = new ReadableStream({
          async pull(controller) {
            put = (piece) => controller.enqueue(piece);
            const { done, value } = await reader.read();
            if (done) {
              inflater.push(new Uint8Array(0), true);
              controller.close();
            } else {
              inflater.push(value);
            }
          },
        });
      }
      const size = (await new Response(stream).arrayBuffer()).byteLength;
      return { ms: performance.now() - at, size };
    }, how);
  } finally {
    await browser.close();
  }
}

function report(label, pairs, key, names) {
  const a = pairs.map((p) => p[0][key]);
  const b = pairs.map((p) => p[1][key]);
  const ratios = pairs.map((p) => p[0][key] / p[1][key]);
  console.log(`${label}: ${names[0]} ${median(a).toFixed(0)} ms, ${names[1]} ${median(b).toFixed(0)} ms (medians); `
              + `ratio ${median(ratios).toFixed(2)} (${Math.min(...ratios).toFixed(2)}–${Math.max(...ratios).toFixed(2)})`);
}

if (which.includes("draw")) {
  for (const cpu of [1, 4]) {
    const pairs = [];
    for (let i = 0; i < rounds; i++) {
      const gl = () => visit({ url: servers.after.url, cpu });
      const canvas = () => visit({ url: servers.after.url, cpu, flags: ["--disable-webgl", "--disable-3d-apis"] });
      if (i % 2) {
        const c = await canvas();
        pairs.push([c, await gl()]);
      } else {
        const g = await gl();
        pairs.push([await canvas(), g]);
      }
    }
    report(`window seen, CPU /${cpu}`, pairs, "seen", ["2D canvas", "WebGL"]);
  }
}

if (which.includes("unpack")) {
  const pairs = [];
  for (let i = 0; i < rounds; i++) {
    const order = i % 2 ? ["fflate", "DecompressionStream"] : ["DecompressionStream", "fflate"];
    const got = {};
    for (const how of order)
      got[how] = await unpack(how);
    pairs.push([got.fflate, got.DecompressionStream]);
  }
  report(`unpacking ${pairs[0][0].size} bytes`, pairs, "ms", ["fflate.js", "DecompressionStream"]);
}

if (which.includes("slow") && servers.before) {
  for (const line of [12e6, 1.6e6]) {
    const pairs = [];
    for (let i = 0; i < rounds; i++) {
      const order = i % 2 ? ["before", "after"] : ["after", "before"];
      const got = {};
      for (const name of order)
        got[name] = await visit({ url: servers[name].url, cpu: 4, line, press: true });
      pairs.push([got.after, got.before]);
      console.log(`  round ${i + 1}: ` + JSON.stringify(got));
    }
    const mbit = `${line / 1e6} Mbit/s, CPU /4`;
    report(`${mbit}, window seen`, pairs, "seen", ["now", "before"]);
    report(`${mbit}, first click that opens D's notice`, pairs, "pressed", ["now", "before"]);
    report(`${mbit}, downloaded`, pairs, "downloaded", ["now", "before"]);
    const share = (k) => median(pairs.map((p) => p[k].busy * 100)).toFixed(0) + " %";
    console.log(`${mbit}, main thread busy while downloading: now ${share(0)}, before ${share(1)} (medians)`);
  }
}

for (const server of Object.values(servers)) {
  if (server) {
    shut(server);
  }
}
