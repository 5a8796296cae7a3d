// Where the site cannot start, played in Debian's Chromium (a program cut
// short by the line, a browser too old, a page opened as a file, styles
// refused, …): the message each case gets, read and shot, and told to a
// screen reader once.
// Usage: node test_nostart.mjs path/to/site path/to/shots
import fs from "node:fs";
import http from "node:http";
import path from "node:path";
import puppeteer from "puppeteer-core";
import { serveSite, launchChromium, policy, types, shut } from "./site.mjs";
import { check, finish } from "./checks.mjs";
import { ocr, setUp, sleep } from "./screen.mjs";

const [site, shots] = process.argv.slice(2);
const server = await serveSite(site);
setUp(site, server.url, shots);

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
