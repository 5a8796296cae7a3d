// The site in Debian's Chromium, headless, used as a person would: clicks
// and taps where the marks are drawn, Enter on the notices, the screen read
// back (a canvas has nothing else to read: the notices by OCR, the total
// by OCR of its digits or by its pixels), at a Chromebook's, a small
// laptop's and a phone's size; then from what the site kept, with the
// server gone, and a new version of the site replacing it; then the messages of a browser with no WebGL and of a
// failed download.
// Usage: node test_web.mjs path/to/site path/to/shots
import fs from "node:fs";
import path from "node:path";
import { execFileSync } from "node:child_process";
import puppeteer from "puppeteer-core";
import { serveSite, launchChromium } from "./site.mjs";

const [site, shots] = process.argv.slice(2);
fs.mkdirSync(shots, { recursive: true });
const designed = { width: 1108, height: 829 };
const skyBlue = [0xa6, 0xca, 0xf0];

// Where things are in the window, in its own pixels: each mark's middle,
// Reiniciar, and the total's box.
const uses = [
  ["D", 894, 228, "En un baño corto se gasta al menos unos 65 L de Agua aprox."],
  ["I", 943, 326, "Inodoro 6 L x vez = 30 aprox."],
  ["L", 1013, 238, "En el lavado de manos y en el cepillado de dientes gastamos 5 L x vez = 20 aprox."],
  ["BAC", 612, 299, "Lavado de platos 30 L x vez = 60 aprox."],
  ["P", 637, 323, "En la preparacion de alimentos y bebida se gasta al menos 35 L aprox."],
  ["LH", 690, 203, "Limpieza de la casa se gasta al menos 25 L/d aprox."],
  ["LA", 819, 331, "En cada lavado de ropa  se gasta 75 L x lavado aprox."],
  ["A", 983, 323, "El gasto de agua para un lavado de auto es de unos 350 L aprox"],
];
const tank = "Tanque Vacio: ya se consumieron los 650 L de Agua Potable disponible";
const reset = [63, 469];
// The pictures, as the window draws them: the file and where, scaled down
// to fit its box.
const pictures = [["house.jpg", { x: 488, y: 80, width: 608, height: 350 }],
                  ["globe.png", { x: 488, y: 456, width: 456, height: 342 }]];
const totalBox = { x: 110, y: 370, width: 110, height: 50 };

let passed = 0;
let failed = 0;
function check(what, ok, detail) {
  if (ok) {
    passed++;
    console.log("ok: " + what);
  } else {
    failed++;
    console.log("FAILED: " + what + (detail === undefined ? "" : " (" + detail + ")"));
  }
  return ok;
}
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

const server = await serveSite(site);
const url = server.url;
const launch = (extra) => launchChromium(puppeteer, extra);

// --- Reading the screen ---------------------------------------------------
function run(command, args, input) {
  return execFileSync(command, args, { input, encoding: "utf8", stdio: ["pipe", "pipe", "ignore"] });
}
function words(text) {
  return text.toLowerCase().normalize("NFD").replace(/[\u0300-\u036f]/g, "").match(/[a-z0-9]+/g) || [];
}
// How much of the text OCR found, word by word, in order of appearance.
function found(expected, read) {
  const seen = words(read);
  const wanted = words(expected);
  return wanted.filter((w) => seen.includes(w)).length / wanted.length;
}
// The part of the screen that changed between two shots, if any.
function changedBox(before, after) {
  const box = run("sh", ["-c", 'compare -metric AE -fuzz 2% "$1" "$2" -compose src png:- 2>/dev/null | ' +
                               'convert png:- -alpha off -fill black +opaque "rgb(241,0,30)" -format "%@" info:',
                         "-", before, after]).trim();
  const m = box.match(/^(\d+)x(\d+)\+(\d+)\+(\d+)$/);
  return m && Number(m[1]) > 1 ? { width: +m[1], height: +m[2], x: +m[3], y: +m[4] } : null;
}
// The text in a part of a shot, by OCR at three times its size.
function ocr(shot, box, options = []) {
  const crop = `${box.width}x${box.height}+${box.x}+${box.y}`;
  const png = execFileSync("convert", [shot, "-crop", crop, "+repage", "-resize", "300%", "png:-"]);
  return execFileSync("tesseract", ["-", "-", "-l", "spa", ...options], { input: png, stdio: ["pipe", "pipe", "ignore"] })
    .toString();
}
// Where OCR finds a word there, in the shot's pixels: its middle. A word
// OCR split in two (a small one, "O K") is found too.
function wordAt(shot, box, word) {
  const found = [];
  for (const row of ocr(shot, box, ["tsv"]).split("\n").slice(1)) {
    const cells = row.split("\t");
    if (cells[0] === "5" && cells[11] && cells[11].trim())
      found.push({ text: cells[11].trim(), x: +cells[6], y: +cells[7], width: +cells[8], height: +cells[9] });
  }
  for (let i = 0; i < found.length; i++) {
    const one = found[i];
    const two = found[i + 1];
    const joined = two && Math.abs(two.y - one.y) < one.height ? one.text + two.text : null;
    const hit = word.test(one.text) ? one
      : joined && word.test(joined) ? { x: one.x, y: one.y, width: two.x + two.width - one.x, height: one.height } : null;
    if (hit)
      return [box.x + (hit.x + hit.width / 2) / 3, box.y + (hit.y + hit.height / 2) / 3];
  }
  return null;
}
// The height of the tallest line OCR finds there, in the shot's pixels.
function lineHeight(shot, box) {
  const tsv = ocr(shot, box, ["tsv"]);
  let most = 0;
  for (const row of tsv.split("\n").slice(1)) {
    const cells = row.split("\t");
    if (cells[0] === "4")
      most = Math.max(most, Number(cells[9]) / 3);
  }
  return most;
}

class Page {
  constructor(page, name) {
    this.page = page;
    this.name = name;
    this.shots = 0;
  }

  async open() {
    await this.page.goto(url);
    await this.page.waitForSelector("body[data-started]", { timeout: 60000 });
    await sleep(1500); // the first frames
  }

  // Where the page draws the window: its corner and its scale.
  async canvas() {
    return this.page.evaluate(() => {
      const r = Element.prototype.getBoundingClientRect.call(document.getElementById("lienzo"));
      return { x: r.x, y: r.y, width: r.width, height: r.height, scale: r.width / 1108 };
    });
  }

  async at(wx, wy) {
    const c = await this.canvas();
    return [c.x + wx * c.scale, c.y + wy * c.scale];
  }

  async shot(label) {
    const file = path.join(shots, `${this.name}-${String(++this.shots).padStart(2, "0")}-${label}.png`);
    await this.page.screenshot({ path: file });
    return file;
  }

  async click(wx, wy) {
    const [x, y] = await this.at(wx, wy);
    await this.page.mouse.click(x, y);
  }

  // Waits for the notice with the expected text to show over the shot taken
  // before; returns what OCR read of the changed part of the screen, the
  // shot and that part (null if nothing changed), and whether it was that
  // notice.
  async notice(before, label, expected) {
    let last = null;
    for (let i = 0; i < 30; i++) {
      await sleep(200);
      const now = await this.shot(label);
      const box = changedBox(before, now);
      if (box && box.width > 100 && box.height > 40) {
        last = { text: ocr(now, box), shot: now, box };
        if (isNotice(last.text, expected))
          return { ...last, ok: true };
      }
      fs.rmSync(now);
      this.shots--;
    }
    return last ? { ...last, ok: false } : null;
  }

  // Closes a notice by its OK button, as a click or a tap does.
  async ok(notice) {
    // OCR reads the button's frame with it: "[OK]", "[ox]".
    const at = wordAt(notice.shot, notice.box, /^[[(|]?[o0][kx][\])|]?$/i);
    if (at) {
      await this.page.mouse.click(...at);
      await sleep(400);
    }
    return at !== null;
  }

  async enter() {
    await this.page.keyboard.press("Enter");
    await sleep(400);
  }

  async totalBox() {
    const c = await this.canvas();
    return { x: Math.round(c.x + totalBox.x * c.scale), y: Math.round(c.y + totalBox.y * c.scale),
             width: Math.round(totalBox.width * c.scale), height: Math.round(totalBox.height * c.scale) };
  }

  async total() {
    const shot = await this.shot("total");
    return ocr(shot, await this.totalBox(), ["--psm", "7", "-c", "tessedit_char_whitelist=0123456789-"]).trim();
  }

  // A click and the notices it must open, each read and closed with Enter.
  // Returns what was read of each.
  async use(wx, wy, label, expected) {
    const before = await this.shot(label + "-before");
    await this.click(wx, wy);
    const read = [];
    for (const text of expected) {
      const n = await this.notice(before, label, text);
      read.push(n ? n.text : "");
      if (!n || !n.ok)
        break;
      await this.enter();
    }
    return read;
  }

  // How far what the page shows in a picture's place is from that picture
  // scaled as it is drawn there: root mean square, 0 to 1 of full scale.
  // Its edges are left out, half blended with what is around.
  async pictureOff(shot, [file, box]) {
    const c = await this.canvas();
    const inside = { x: box.x + 4, y: box.y + 4, width: box.width - 8, height: box.height - 8 };
    const x = Math.round(c.x + inside.x * c.scale);
    const y = Math.round(c.y + inside.y * c.scale);
    const width = Math.round(inside.width * c.scale);
    const height = Math.round(inside.height * c.scale);
    const expected = path.join(shots, `${this.name}-expected-${file}.png`);
    run("convert", [path.join(site, file), "-resize", `${box.width}x${box.height}!`, "-crop",
                    `${inside.width}x${inside.height}+4+4`, "+repage", "-resize", `${width}x${height}!`, expected]);
    const shown = run("sh", ["-c", 'convert "$1" -crop "$2" +repage png:- | compare -metric RMSE png:- "$3" null: 2>&1 || true',
                             "-", shot, `${width}x${height}+${x}+${y}`, expected]);
    fs.rmSync(expected);
    const m = shown.match(/\(([0-9.e-]+)\)/);
    return m ? Number(m[1]) : 1;
  }

  // Drawn right, with the marks over the house, they are 0.06 off; 10 window
  // pixels out of place, 0.1 or more; missing, 0.2 or more.
  async picturesDrawn(shot) {
    const off = [];
    for (const picture of pictures)
      off.push(await this.pictureOff(shot, picture));
    return { ok: off.every((o) => o < 0.08), said: pictures.map(([file], i) => `${file} ${off[i].toFixed(3)}`).join(", ") };
  }

  async fitted(width, height) {
    const c = await this.canvas();
    const scale = Math.min(width / designed.width, height / designed.height);
    const centred = Math.abs(c.x - (width - c.width) / 2) < 1 && Math.abs(c.y - (height - c.height) / 2) < 1;
    return Math.abs(c.scale - scale) < 0.002 && centred
      ? true : `canvas at ${c.x},${c.y}, ${c.width} x ${c.height}, scale ${c.scale}; wanted ${scale}`;
  }
}

function pixel(shot, x, y) {
  return run("convert", [shot, "-format", `%[fx:int(255*p{${x},${y}}.r)] %[fx:int(255*p{${x},${y}}.g)] %[fx:int(255*p{${x},${y}}.b)]`, "info:"])
    .trim().split(" ").map(Number);
}

const noticeTexts = [...uses.map((u) => u[3]), tank];
// The notice OCR read is this one: most of its words, and more of them
// than of any other notice.
function isNotice(read, expected) {
  const score = found(expected, read);
  return score >= 0.75 && noticeTexts.every((t) => t === expected || found(t, read) < score);
}

// --- A Chromebook: 1366 x 768 ---------------------------------------------
let browser = await launch();
try {
  const tab = await browser.newPage();
  await tab.setViewport({ width: 1366, height: 768 });
  const p = new Page(tab, "chromebook");

  // The download, slowed so that the bar can be seen filling.
  const cdp = await tab.createCDPSession();
  await cdp.send("Network.emulateNetworkConditions",
                 { offline: false, latency: 0, downloadThroughput: 12e6, uploadThroughput: 12e6 });
  const loading = tab.goto(url);
  const seen = new Set();
  let pageText = "";
  for (let i = 0; i < 100 && !seen.has("started"); i++) {
    await sleep(100);
    const now = await tab.evaluate(() => ({
      amount: document.getElementById("cuanto").textContent,
      started: !!document.body.dataset.started,
    })).catch(() => ({}));
    if (now.amount)
      seen.add(now.amount);
    if (now.started)
      seen.add("started");
  }
  await loading;
  await cdp.send("Network.emulateNetworkConditions", { offline: false, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
  await tab.waitForSelector("body[data-started]", { timeout: 60000 });
  await sleep(1500);
  const partial = [...seen].filter((s) => /^\d+,\d de \d+,\d MB$/.test(s) && !s.startsWith(s.split(" de ")[1] + " "));
  check("while it downloads, the page shows how much of the total has come (" + partial.slice(0, 3).join(" | ") + ")",
        partial.length >= 2, [...seen].join(" | "));
  const head = await tab.evaluate(() => ({ lang: document.documentElement.lang, title: document.title,
                                           text: document.body.innerText + " " + document.getElementById("aviso-lector").textContent }));
  pageText = head.text;
  check("the page is in Spanish and titled Tervalo Quiroval", head.lang === "es" && head.title === "Tervalo Quiroval",
        JSON.stringify([head.lang, head.title]));
  check("it says to screen reader users, in text, that the drawing is out of their reach and where the desktop program is",
        /lectores de pantalla/.test(pageText) && /tervalo\.exe/.test(pageText) && /Debian/.test(pageText));
  check("nothing on it is Qt's or English", !/\bQt\b|Loading|Error/.test(pageText), pageText);
  check("at 1366 x 768 the window is drawn whole, as large as fits, centred", await p.fitted(1366, 768));
  const start = await p.shot("start");
  const drawn = await p.picturesDrawn(start);
  check(`the house and the globe are drawn, each in its box (${drawn.said} off)`, drawn.ok);
  check("the rest of the page is the window's sky blue", pixel(start, 5, 384).join() === skyBlue.join(),
        pixel(start, 5, 384).join());
  const totalAtStart = await p.shot("total-start");

  // Each mark once: its notice, then 591 litres in all.
  for (const [mark, wx, wy, text] of uses) {
    const [read] = await p.use(wx, wy, "mark-" + mark, [text]);
    check(`a click on ${mark} opens its notice: ${text}`, isNotice(read, text), read.replace(/\s+/g, " "));
  }
  check("after the eight marks the total reads 591", (await p.total()) === "591", await p.total());

  // At 591, the car: its notice and the tank's, 941.
  const car = await p.use(983, 323, "car-at-591", [uses[7][3], tank]);
  check("at 591 a click on A opens its notice", isNotice(car[0], uses[7][3]), car[0]);
  check("then the tank's notice", isNotice(car[1] || "", tank), car[1]);
  check("and the total reads 941", (await p.total()) === "941", await p.total());

  // The notice holds the window: Reiniciar under it does nothing.
  let before = await p.shot("modal-before");
  await p.click(894, 228);
  const shower = await p.notice(before, "modal-notice", uses[0][3]);
  await p.click(...reset);
  await sleep(500);
  const still = await p.shot("modal-after-reset-click");
  check("while a notice is open, a click on Reiniciar leaves it open",
        shower !== null && shower.ok && isNotice(ocr(still, shower.box), uses[0][3]));
  check("and its OK button closes it", shower !== null && await p.ok(shower));
  const tankAgain = await p.notice(before, "modal-tank", tank);
  if (tankAgain && tankAgain.ok)
    await p.enter();
  check("and when it is closed the tank's notice follows, and the total reads 1006",
        tankAgain !== null && tankAgain.ok && (await p.total()) === "1006", await p.total());

  await p.click(...reset);
  await sleep(500);
  const afterReset = await p.shot("reset");
  const box = await p.totalBox();
  const totalStart = run("convert", [totalAtStart, "-crop", `${box.width}x${box.height}+${box.x}+${box.y}`, "+repage", "-format", "%#", "info:"]);
  const totalReset = run("convert", [afterReset, "-crop", `${box.width}x${box.height}+${box.x}+${box.y}`, "+repage", "-format", "%#", "info:"]);
  check("Reiniciar brings back the total as it was at the start", totalStart === totalReset);

  // --- Other sizes, and a rotation --------------------------------------
  for (const [name, width, height, mark] of [["laptop", 1024, 768, 1], ["phone", 844, 390, 6], ["portrait", 390, 844, 3],
                                             ["phone-again", 844, 390, 0]]) {
    await tab.setViewport({ width, height });
    await sleep(800);
    check(`at ${width} x ${height} the window is drawn whole, as large as fits, centred`, await p.fitted(width, height));
    const [label, wx, wy, text] = uses[mark];
    before = await p.shot(name + "-before");
    await p.click(wx, wy);
    const n = await p.notice(before, name + "-" + label, text);
    check(`there a click on ${label} lands on it: its notice`, n !== null && n.ok, n && n.text);
    if (n && width === 844) {
      const lh = lineHeight(n.shot, n.box);
      check(`the notice's text is readable at ${width} x ${height}: its lines ${lh.toFixed(1)} CSS px high (12 px text)`,
            lh >= 11.5, lh);
    }
    // Closed as a touch screen's user would: OK.
    check("its OK closes it", n !== null && await p.ok(n));
    const tankNotice = await p.notice(before, name + "-tank", tank);
    if (tankNotice && tankNotice.ok)
      await p.ok(tankNotice);
  }

  // --- Kept by the site: no server, a new visit ---------------------------
  const kept = await tab.evaluate(async () => {
    await navigator.serviceWorker.ready;
    for (let i = 0; i < 100; i++) {
      const names = await caches.keys();
      for (const name of names) {
        const cache = await caches.open(name);
        if (await cache.match("tervalo.wasm"))
          return name;
      }
      await new Promise((resolve) => setTimeout(resolve, 100));
    }
    return "";
  });
  check("the site is kept on the first visit (" + kept + ")", kept.startsWith("tervalo-"));
  // No more connections, and none kept open.
  server.close();
  server.closeAllConnections();
  const offline = await browser.newPage();
  await offline.setViewport({ width: 1366, height: 768 });
  const o = new Page(offline, "offline");
  let started = true;
  await o.open().catch(() => { started = false; });
  check("with the server gone, a new visit starts the program from what was kept", started);
  if (started) {
    const keptDrawn = await o.picturesDrawn(await o.shot("start"));
    check(`with its pictures (${keptDrawn.said} off)`, keptDrawn.ok);
    const [read] = await o.use(uses[0][1], uses[0][2], "mark-D", [uses[0][3]]);
    check("and its marks work", isNotice(read, uses[0][3]), read);
  }

  // A new version on the server: the next visit with the network on finds
  // it, and it replaces the kept copy.
  const next = fs.mkdtempSync(path.join(shots, "next-"));
  fs.cpSync(site, next, { recursive: true });
  const edit = (file, from, to) => fs.writeFileSync(path.join(next, file),
                                                     fs.readFileSync(path.join(next, file), "utf8").replace(from, to));
  edit("sw.js", /const kept = "tervalo-([^"]*)"/, 'const kept = "tervalo-$1-next"');
  edit("index.html", /data-version="[^"]*"/, 'data-version="9.8.7"');
  const nextServer = await serveSite(next, new URL(url).port);
  try {
    const visit = async () => {
      const v = await browser.newPage();
      await v.setViewport({ width: 1366, height: 768 });
      await new Page(v, "next").open();
      return v;
    };
    const first = await visit();
    const replaced = await first.evaluate(async (old) => {
      for (let i = 0; i < 300; i++) {
        const names = await caches.keys();
        if (names.length === 1 && names[0] !== old && await (await caches.open(names[0])).match("tervalo.wasm"))
          return names[0];
        await new Promise((resolve) => setTimeout(resolve, 100));
      }
      return (await caches.keys()).join(" ");
    }, kept);
    check("a new version on the server replaces the kept copy at the next visit (" + replaced + ")",
          replaced === kept + "-next", replaced);
    nextServer.close();
    nextServer.closeAllConnections();
    const again = await visit();
    const shown = await again.evaluate(() => document.getElementById("lienzo").dataset.version);
    check("and with the server gone again, a visit starts the new version (" + shown + ")", shown === "9.8.7", shown);
  } finally {
    nextServer.close();
    fs.rmSync(next, { recursive: true, force: true });
  }
  server.listen(new URL(url).port, "127.0.0.1");
} finally {
  await browser.close();
}

// --- A phone: a tap -----------------------------------------------------------
browser = await launch();
try {
  const tab = await browser.newPage();
  await tab.setViewport({ width: 844, height: 390, isMobile: true, hasTouch: true, isLandscape: true });
  const p = new Page(tab, "touch");
  await p.open();
  check("on a touch screen at 844 x 390 the window is fitted", await p.fitted(844, 390));
  const before = await p.shot("before");
  const [x, y] = await p.at(612, 299);
  await tab.touchscreen.tap(x, y);
  const n = await p.notice(before, "tap-BAC", uses[3][3]);
  check("a tap on BAC opens its notice", n !== null && n.ok, n && n.text);
  if (n) {
    await p.enter();
    check("and the total reads 30", (await p.total()) === "30", await p.total());
  }
} finally {
  await browser.close();
}

// --- No WebGL; a failed download -------------------------------------------------
// What the page says when it cannot start, in a new profile: its message,
// and whether it offers to try again.
async function cannotStart(name, extra, prepare) {
  const failing = await launch(extra);
  try {
    const tab = await failing.newPage();
    await prepare(tab);
    await tab.goto(url);
    await tab.waitForSelector("#reintentar:not([hidden])", { timeout: 20000 }).catch(() => {});
    await tab.screenshot({ path: path.join(shots, name + ".png") });
    return { said: await tab.evaluate(() => document.getElementById("mensaje").textContent),
             retry: await tab.$eval("#reintentar", (b) => !b.hidden) };
  } finally {
    await failing.close();
  }
}
const noWebgl = await cannotStart("no-webgl", ["--disable-3d-apis", "--disable-webgl"], async () => {});
check("without WebGL the page says so, in Spanish, with a way to try again: " + noWebgl.said,
      /WebGL/.test(noWebgl.said) && noWebgl.retry);
const noDownload = await cannotStart("download-failed", [], async (tab) => {
  await tab.setRequestInterception(true);
  tab.on("request", (request) => (request.url().endsWith("tervalo.wasm") ? request.abort() : request.continue()));
});
check("when the download fails the page says so, with a way to try again: " + noDownload.said,
      /descargar/.test(noDownload.said) && noDownload.retry);
server.close();
server.closeAllConnections();

console.log(`${passed} passed, ${failed} failed`);
process.exit(failed === 0 ? 0 : 1);
