// The site in the browsers schools keep, played in Debian's Chromium: with
// WebGL off (drawn the same, to the pixel), without `inert` (Qt's elements
// still out of the keyboard's path and the tree), slowed on a slow line (a
// press made as soon as the window shows reaches its mark), and where it
// cannot start: the message each case gets, read and shot.
// Usage: node test_fallbacks.mjs path/to/site path/to/shots
import fs from "node:fs";
import http from "node:http";
import path from "node:path";
import puppeteer from "puppeteer-core";
import { serveSite, launchChromium, policy, types, shut } from "./site.mjs";
import { check, finish } from "./checks.mjs";
import { byMark, ocr, Page, run, setUp, sleep } from "./screen.mjs";
import { names, notice, tree, untilSaid } from "./reader.mjs";

const [site, shots] = process.argv.slice(2);
const server = await serveSite(site);
setUp(site, server.url, shots);
const noWebgl = ["--disable-webgl", "--disable-3d-apis"];

// --- WebGL off: the same window ------------------------------------------------
// Each size's start and D's notice, drawn with WebGL and without it.
async function drawings(flags, label) {
  const browser = await launchChromium(puppeteer, flags);
  const files = [];
  try {
    for (const [width, height] of [[1366, 768], [844, 390]]) {
      const tab = await browser.newPage();
      await tab.setViewport({ width, height });
      const p = new Page(tab, `${label}-${width}x${height}`);
      await p.open();
      const webgl = await tab.evaluate(() => !!document.createElement("canvas").getContext("webgl"));
      files.push({ size: `${width} x ${height}`, webgl, start: await p.shot("start") });
      await p.click(byMark.D.x, byMark.D.y);
      await untilSaid(tab, (s) => s.dialog);
      await sleep(500);
      files.at(-1).notice = await p.shot("notice-D");
      await tab.close();
    }
  } finally {
    await browser.close();
  }
  return files;
}
const withGl = await drawings([], "webgl");
const withoutGl = await drawings(noWebgl, "no-webgl");
for (const [i, gl] of withGl.entries()) {
  const none = withoutGl[i];
  const differ = (a, b) => Number(run("sh", ["-c", 'compare -metric AE "$1" "$2" null: 2>&1 || true', "-", a, b]));
  const off = [differ(gl.start, none.start), differ(gl.notice, none.notice)];
  check(`at ${gl.size} without WebGL (the browser has it: ${none.webgl}) the window and D's notice are drawn `
        + `as with it (${gl.webgl}): ${off.join(" and ")} pixels differ`,
        gl.webgl && !none.webgl && off.every((n) => n === 0), off.join(" "));
}

// --- No `inert` ----------------------------------------------------------------
// As a browser before it has it: the property gone, and the attribute
// taken off wherever it is set, so that it does nothing.
function withoutInert() {
  delete HTMLElement.prototype.inert;
  new MutationObserver((changes) => {
    for (const change of changes) {
      for (const node of [change.target, ...change.addedNodes]) {
        if (node.nodeType === Node.ELEMENT_NODE) {
          if (node.hasAttribute("inert"))
            node.removeAttribute("inert");
          node.querySelectorAll("[inert]").forEach((e) => e.removeAttribute("inert"));
        }
      }
    }
  }).observe(document, { subtree: true, childList: true, attributes: true, attributeFilter: ["inert"] });
}
{
  const browser = await launchChromium(puppeteer, ["--force-renderer-accessibility"]);
  try {
    const tab = await browser.newPage();
    await tab.evaluateOnNewDocument(withoutInert);
    await tab.setViewport({ width: 1366, height: 768 });
    const p = new Page(tab, "no-inert");
    await p.open();
    // Where the page's focus is: an element of the layer by its whole name,
    // or one of Qt's.
    const focused = () => tab.evaluate(() => {
      const active = document.activeElement;
      const screen = document.getElementById("lienzo");
      const inside = screen.contains(active);
      const inner = inside && active.shadowRoot ? active.shadowRoot.activeElement : null;
      return inside ? "Qt's " + (inner ? inner.localName + " " + inner.textContent : active.localName)
        : (active.textContent || active.getAttribute("aria-label") || active.localName).trim();
    });
    // Where Tab takes the page's focus, press by press. The page's focus
    // follows the program's a moment after each key (later still on a slow
    // machine): each stop is read once it has moved on, or, where it is to
    // stay (moves false), once it has stayed put for a while.
    // How long the slowest stop took to come, in ms, is said too.
    let slowest = 0;
    const tabs = async (times, { moves = true } = {}) => {
      const stops = [];
      for (let i = 0; i < times; i++) {
        const before = await focused();
        const pressed = Date.now();
        await tab.keyboard.press("Tab");
        let now = await focused();
        for (const end = pressed + (moves ? 5000 : 600); Date.now() < end && (!moves || now === before);) {
          await sleep(50);
          now = await focused();
        }
        if (moves)
          slowest = Math.max(slowest, Date.now() - pressed);
        stops.push(now);
      }
      return stops;
    };
    const native = await tab.evaluate(() => "inert" in HTMLElement.prototype);
    const stops = await tabs(20);
    check(`without inert (the browser has it: ${native}), Tab never takes the focus into Qt's elements: `
          + [...new Set(stops)].join(", "), !native && !stops.some((s) => s.startsWith("Qt's")), stops.join(", "));
    const nodes = await tree(tab);
    const theirs = nodes.filter((n) => /screen reader|canvas/i.test(n.name) || n.role === "Canvas");
    check("and the accessibility tree has nothing of Qt's", nodes.length > 5 && theirs.length === 0,
          JSON.stringify(theirs.slice(0, 3)));
    // A notice open: the window's elements are out of reach.
    await p.click(byMark.D.x, byMark.D.y);
    const open = await untilSaid(tab, (s) => s.dialog);
    const inNotice = await tabs(6, { moves: false });
    const shownNodes = (await tree(tab)).filter((n) => n.role === "button").map((n) => n.name);
    check(`with a notice open, Tab stays on its button (${[...new Set(inNotice)].join(", ")}), and the tree has `
          + `only that button (${shownNodes.join(", ")})`,
          open.dialog && open.dialog.text === notice("D") && inNotice.every((s) => s === "OK")
            && shownNodes.length === 1 && shownNodes[0] === "OK", JSON.stringify([inNotice, shownNodes]));
    await tab.keyboard.press("Enter");
    await untilSaid(tab, (s) => !s.dialog);
    // The keyboard back in the window, as the page has it, before the walk.
    const ours = [...Object.values(names), "Reiniciar"];
    for (const end = Date.now() + 5000; Date.now() < end && !ours.includes(await focused());)
      await sleep(50);
    const after = await tabs(3);
    console.log(`without inert, the page's focus came at the latest ${slowest} ms after its Tab`);
    check(`once it is closed, Tab reaches the window's elements again, one after another (${after.join(", ")})`,
          after.every((s) => ours.includes(s)) && new Set(after).size === 3, after.join(", "));
  } finally {
    await browser.close();
  }
}

// --- A slow device on a slow line: presses from the first frame ------------------
// The processor slowed four times, the line at a school's 12 Mbit/s. As soon
// as the window shows, a click on D, then on I every 100 ms until a notice
// is open: the notice is D's, and the clicks on I made under it are lost.
{
  const browser = await launchChromium(puppeteer);
  try {
    const tab = await browser.newPage();
    await tab.setViewport({ width: 1366, height: 768 });
    const cdp = await tab.createCDPSession();
    await cdp.send("Emulation.setCPUThrottlingRate", { rate: 4 });
    await cdp.send("Network.emulateNetworkConditions",
                   { offline: false, latency: 20, downloadThroughput: 1.5e6, uploadThroughput: 1.5e6 });
    const p = new Page(tab, "slow");
    tab.goto(server.url).catch(() => {});
    const seen = () => tab.evaluate(() => {
      const screen = document.getElementById("lienzo");
      return !screen.hidden && getComputedStyle(screen).visibility === "visible";
    }).catch(() => false);
    // The loading box, while the window is not yet seen: how high it stands
    // and is, before the amount downloaded shows and with it (its words may
    // change its width; a line that comes and goes would move it up and down).
    // From when the page's style sheet has come: the browser paints nothing
    // before it.
    const box = () => tab.evaluate(() => {
      const state = document.getElementById("estado");
      const styled = getComputedStyle(document.getElementById("pagina")).position === "fixed";
      const r = state && !state.hidden && styled ? state.getBoundingClientRect() : null;
      const amount = document.getElementById("cuanto");
      return r && { at: `top ${r.y.toFixed(1)}, height ${r.height.toFixed(1)}`,
                    amount: !!(amount && amount.textContent) };
    }).catch(() => null);
    const places = { without: new Set(), with: new Set() };
    const start = Date.now();
    while (!(await seen()) && Date.now() - start < 120000) {
      const now = await box();
      if (now)
        places[now.amount ? "with" : "without"].add(now.at);
      await sleep(20);
    }
    const shownAfter = Date.now() - start;
    const all = new Set([...places.without, ...places.with]);
    check(`the loading box stays where it is as the amount downloaded shows and goes (${[...all].join("; ")})`,
          places.without.size > 0 && places.with.size > 0 && all.size === 1, JSON.stringify([...all]));
    let clicks = 0;
    for (const { x: wx, y: wy } of [byMark.D, ...Array(40).fill(byMark.I)]) {
      await p.click(wx, wy);
      clicks++;
      if ((await tab.evaluate(() => !!document.querySelector("#capa [role=dialog]"))))
        break;
      await sleep(100);
    }
    const opened = await untilSaid(tab, (s) => s.dialog, 10000);
    await cdp.send("Emulation.setCPUThrottlingRate", { rate: 1 });
    await p.shot("first-press");
    check(`shown after ${(shownAfter / 1000).toFixed(1)} s, the first click on it, on D, opens D's notice `
          + `(${clicks} clicks made until a notice was open)`,
          opened.dialog && opened.dialog.text === notice("D"), opened.dialog && opened.dialog.text);
    await tab.keyboard.press("Enter");
    const later = await untilSaid(tab, (s) => s.dialog, 1500);
    check("and once it is closed no other follows: the clicks on I under it did nothing", !later.dialog,
          later.dialog && later.dialog.text);
  } finally {
    await browser.close();
  }
}

// --- Where it cannot start --------------------------------------------------------
// The site from a server that sends the gzip copy of the program halfway,
// then hangs up.
const cut = http.createServer((request, response) => {
  const file = path.join(site, new URL(request.url, "http://here").pathname.replace(/\/$/, "/index.html"));
  fs.readFile(file, (error, data) => {
    if (error) {
      response.writeHead(404);
      response.end();
      return;
    }
    response.writeHead(200, { "Content-Type": types[path.extname(file)] || "application/octet-stream",
                              "Content-Length": data.length });
    if (!file.endsWith(".wasm.gz")) {
      response.end(data);
      return;
    }
    response.write(data.subarray(0, data.length / 2), () => setTimeout(() => response.destroy(), 200));
  });
});
await new Promise((resolve) => cut.listen(0, "127.0.0.1", resolve));
// And from one whose policy refuses every style sheet, the page's own too.
const unstyled = await serveSite(site, 0, { sitePolicy: policy.replace(/style-src [^;]*/, "style-src 'none'") });

// What the page says, in a new profile, once it has stopped saying it
// loads: its message, whether it offers to try again, and a shot.
async function cannotStart(name, url, prepare = () => {}) {
  const browser = await launchChromium(puppeteer, ["--allow-file-access-from-files"]);
  try {
    const tab = await browser.newPage();
    await tab.setViewport({ width: 1366, height: 768 });
    await tab.evaluateOnNewDocument(prepare);
    await tab.goto(url);
    const at = Date.now();
    let said = "";
    while (Date.now() - at < 30000) {
      said = await tab.evaluate(() => (document.getElementById("mensaje") || {}).textContent || "").catch(() => "");
      if (!/^(Cargando|Iniciando) Tervalo…$/.test(said))
        break;
      await sleep(200);
    }
    await sleep(500);
    const shot = path.join(shots, `cannot-start-${name}.png`);
    await tab.screenshot({ path: shot });
    // What the screen shows of the message, read by OCR.
    const box = await tab.$eval("#mensaje", (e) => {
      const r = e.getBoundingClientRect();
      return { x: Math.floor(r.x), y: Math.floor(r.y), width: Math.ceil(r.width), height: Math.ceil(r.height) };
    });
    return { shown: box.width > 0 ? ocr(shot, box).replace(/\s+/g, " ").trim() : "",
             said: await tab.evaluate(() => document.getElementById("mensaje").textContent),
             retry: await tab.$eval("#reintentar", (b) => !b.hidden),
             // The page's looks, and what screen readers are told, which is
             // never shown beside the message.
             styled: await tab.$eval("#pagina", (e) => getComputedStyle(e).position === "fixed"),
             told: await tab.$eval("#anuncio", (e) => {
               const r = e.getBoundingClientRect();
               return { text: e.textContent, width: r.width, height: r.height };
             }),
             seen: await tab.$eval("#estado", (e) => !e.hidden && e.getBoundingClientRect().height > 0) };
  } finally {
    await browser.close();
  }
}
const cases = [
  ["no-webassembly", server.url, () => { delete window.WebAssembly; },
   /no tiene WebAssembly.*otro navegador/, false],
  ["no-bigint64array", server.url, () => { delete window.BigInt64Array; },
   /demasiado antiguo.*Chrome 87, Firefox 91 y Safari 15/, false],
  ["no-promise-any", server.url, () => { delete Promise.any; },
   /demasiado antiguo/, false],
  ["from-a-file", "file://" + path.resolve(site, "index.html"), () => {},
   /abierta como archivo.*tervalo\.html.*servidor web.*python3 -m http\.server/, false],
  ["download-cut", `http://127.0.0.1:${cut.address().port}/`, () => {},
   /No se pudo descargar.*conexión/, true],
  ["error-starting", server.url, () => {
    WebAssembly.instantiate = () => Promise.reject(new WebAssembly.LinkError("probado"));
  }, /se detuvo por un error al iniciarse/, true],
  ["error-starting-styles-refused", unstyled.url, () => {
    WebAssembly.instantiate = () => Promise.reject(new WebAssembly.LinkError("probado"));
  }, /se detuvo por un error al iniciarse/, true],
];
for (const [name, url, prepare, expected, retry] of cases) {
  const got = await cannotStart(name, url, prepare);
  // Seen as said: most of its words on the screen.
  const words = got.said.split(/\s+/).filter((w) => w.length > 3);
  const seenWords = words.filter((w) => got.shown.includes(w)).length / words.length;
  check(`${name}: the page says "${got.said}"; ${got.retry ? "with" : "without"} Reintentar; `
        + `${Math.round(seenWords * 100)} % of its words read on the screen`,
        expected.test(got.said) && got.retry === retry && got.seen && seenWords >= 0.8
          && (name === "download-cut" || !/conexión/.test(got.said)), JSON.stringify(got));
  check(`${name}: ${got.styled ? "styled" : "its style sheet refused"}, screen readers are told the message `
        + `(${got.told.text === got.said}), where it is not seen (${got.told.width} x ${got.told.height} px)`,
        got.styled === !name.includes("styles-refused") && got.told.text === got.said
          && got.told.width <= 1 && got.told.height <= 1, JSON.stringify(got.told));
}
shut(cut, unstyled, server);
finish();
