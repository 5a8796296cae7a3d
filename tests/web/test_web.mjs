// The site in Debian's Chromium, headless, used as a person would: clicks
// and taps where the marks are drawn, Enter on the notices, the screen read
// back (screen.mjs), at a Chromebook's, a small laptop's and a phone's size;
// then from what the site kept, with the server gone, and a new version of
// the site replacing it. (What the page says where it cannot start is
// test_nostart.mjs's.)
// Usage: node test_web.mjs path/to/site path/to/shots
import fs from "node:fs";
import path from "node:path";
import puppeteer from "puppeteer-core";
import { serveSite, launchChromium, consoleErrors, policyKept, shut } from "./site.mjs";
import { check, finish } from "./checks.mjs";
import { byMark, isNotice, lineHeight, ocr, openPage, Page, pixel, qtLogoPixels, reset, run, setUp, skyBlue, sleep,
         tank } from "./screen.mjs";

const [site, shots] = process.argv.slice(2);

const server = await serveSite(site);
const url = server.url;
// Every page of every browser here: what it logs as an error.
const errors = [];
const launch = async (extra) => {
  const browser = await launchChromium(puppeteer, extra);
  consoleErrors(browser, errors);
  return browser;
};
setUp(site, url, shots);

// The faces Chromium drew two texts in: the title of the notice in front,
// in Qt's own elements, and the page's own element for Reiniciar.
async function drawnFaces(tab) {
  const cdp = await tab.createCDPSession();
  try {
    await cdp.send("DOM.enable");
    await cdp.send("CSS.enable");
    // The nodes, Qt's shadow tree's too, known to the session.
    await cdp.send("DOM.getDocument", { depth: -1, pierce: true });
    const face = async (find) => {
      const { result: { objectId } } = await cdp.send("Runtime.evaluate", { expression: `(${find})()` });
      if (!objectId)
        return null;
      const { nodeId } = await cdp.send("DOM.requestNode", { objectId });
      const { fonts } = await cdp.send("CSS.getPlatformFontsForNode", { nodeId });
      return fonts.map((f) => f.familyName).join(", ") || null;
    };
    return {
      title: await face(() => {
        const host = [...document.getElementById("lienzo").children].find((child) => child.shadowRoot);
        const shown = [...host.shadowRoot.querySelectorAll(".window-name")].filter((e) => e.getClientRects().length);
        return shown.at(-1) || null;
      }),
      page: await face(() => [...document.querySelectorAll("#capa button")].find((b) => b.textContent.trim() === "Reiniciar") || null),
    };
  } finally {
    await cdp.detach();
  }
}

// --- A Chromebook: 1366 x 768 ---------------------------------------------
let browser = await launch();
try {
  const tab = await browser.newPage();
  await tab.setViewport({ width: 1366, height: 768 });
  const p = new Page(tab, "chromebook");

  // The download, slowed to a school's 12 Mbit/s, so that the bar can be
  // seen filling; what the page's live regions say meanwhile, as a screen
  // reader is told it: each new text of a region.
  const cdp = await tab.createCDPSession();
  await cdp.send("Network.emulateNetworkConditions",
                 { offline: false, latency: 0, downloadThroughput: 1.5e6, uploadThroughput: 1.5e6 });
  await tab.evaluateOnNewDocument(() => {
    window.announced = [];
    const live = "[role=status], [role=alert], [role=progressbar], [aria-live]";
    document.addEventListener("DOMContentLoaded", () => {
      const last = new Map();
      new MutationObserver((changes) => {
        for (const change of changes) {
          const node = change.target.nodeType === Node.ELEMENT_NODE ? change.target : change.target.parentElement;
          const region = node && node.closest(live);
          if (!region || region.closest("#capa") || region.closest("[hidden]"))
            continue;
          const text = region.textContent.trim();
          if (text && last.get(region) !== text) {
            last.set(region, text);
            window.announced.push(text);
          }
        }
      }).observe(document.body, { subtree: true, childList: true, characterData: true });
    });
  });
  const loading = tab.goto(url);
  const seen = new Set();
  let pageText = "";
  for (let i = 0; i < 400 && !seen.has("started"); i++) {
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
  const announced = await tab.evaluate(() => window.announced);
  check("a screen reader is told it is loading, and that it is ready, not how much has come: "
        + announced.join(" / "),
        announced.length <= 4 && announced[0] === "Cargando Tervalo…" && announced.at(-1) === "Tervalo está listo."
          && !announced.some((a) => /MB/.test(a)), announced.join(" / "));
  const head = await tab.evaluate(() => ({ lang: document.documentElement.lang, title: document.title,
                                           text: document.body.innerText,
                                           seen: performance.getEntriesByName("tervalo-seen", "mark").length }));
  check("the moment the window is seen is marked for the browser's tools, once (tervalo-seen)", head.seen === 1,
        String(head.seen));
  pageText = head.text;
  check("the page is in Spanish and titled Tervalo Quiroval", head.lang === "es" && head.title === "Tervalo Quiroval",
        JSON.stringify([head.lang, head.title]));
  check("nothing on it is Qt's or English", !/\bQt\b|Loading|Error/.test(pageText), pageText);
  check("at 1366 x 768 the window is drawn whole, as large as fits, centred", await p.fitted(1366, 768));
  const start = await p.shot("start");
  const drawn = await p.picturesDrawn(start);
  check(`the house and the globe are drawn, each in its box (${drawn.said} off)`, drawn.ok);
  const exact = await p.picturesAsTheProgramsOwn();
  check("the site's pictures are the program's own, pixel for pixel, as this browser decodes them: "
        + exact.map((e) => e.file).join(", "), exact.length === 2 && exact.every((e) => e.differ === 0), JSON.stringify(exact));
  check("the rest of the page is the window's sky blue", pixel(start, 5, 384).join() === skyBlue.join(),
        pixel(start, 5, 384).join());
  const totalAtStart = await p.shot("total-start");

  // Each mark once: its notice, then 591 litres in all; at 591, the car:
  // its notice and the tank's, 941.
  const walked = await p.walk("");
  for (const { mark, notice: text, read } of walked.marks)
    check(`a click on ${mark} opens its notice: ${text}`, isNotice(read, text), read.replace(/\s+/g, " "));
  check("after the eight marks the total reads 591", walked.full === "591", walked.full);
  check("at 591 a click on A opens its notice", isNotice(walked.car, byMark.A.notice), walked.car);
  check("then the tank's notice", isNotice(walked.tank, tank), walked.tank);
  check("and the total reads 941", walked.over === "941", walked.over);

  // The notice holds the window: Reiniciar under it does nothing.
  let before = await p.shot("modal-before");
  await p.click(byMark.D.x, byMark.D.y);
  const shower = await p.notice(before, "modal-notice", byMark.D.notice);
  await p.click(...reset);
  await sleep(500);
  const still = await p.shot("modal-after-reset-click");
  check("while a notice is open, a click on Reiniciar leaves it open",
        shower !== null && shower.ok && isNotice(ocr(still, shower.box), byMark.D.notice));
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
  for (const [name, width, height, mark] of [["laptop", 1024, 768, "I"], ["phone", 844, 390, "LA"],
                                             ["portrait", 390, 844, "BAC"], ["phone-again", 844, 390, "D"]]) {
    await tab.setViewport({ width, height });
    await sleep(800);
    check(`at ${width} x ${height} the window is drawn whole, as large as fits, centred`, await p.fitted(width, height));
    const { mark: label, x: wx, y: wy, notice: text } = byMark[mark];
    before = await p.shot(name + "-before");
    await p.click(wx, wy);
    const n = await p.notice(before, name + "-" + label, text);
    check(`there a click on ${label} lands on it: its notice`, n !== null && n.ok, n && n.text);
    if (n && name === "laptop") {
      check("its title bar has the site's icon, not Qt's logo", qtLogoPixels(n.shot, n.box) === 0, qtLogoPixels(n.shot, n.box));
      const faces = await drawnFaces(tab);
      check(`its title is drawn in the face of the page's own text (${faces.title}), not the browser's serif`,
            faces.title && faces.title === faces.page && !/serif/i.test(faces.title), JSON.stringify(faces));
    }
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
  await policyKept(tab, server, errors, check, "served with the site's policy, the walk above");
  // No more connections, and none kept open.
  shut(server);
  const { p: o, started } = await openPage(browser, "offline", 1366, 768);
  check("with the server gone, a new visit starts the program from what was kept", started);
  if (started) {
    const keptDrawn = await o.picturesDrawn(await o.shot("start"));
    check(`with its pictures (${keptDrawn.said} off)`, keptDrawn.ok);
    const [read] = await o.use(byMark.D.x, byMark.D.y, "mark-D", [byMark.D.notice]);
    check("and its marks work", isNotice(read, byMark.D.notice), read);
  }

  // A new version on the server: the next visit with the network on finds
  // it, and it replaces the kept copy.
  const next = fs.mkdtempSync(path.join(shots, "next-"));
  fs.cpSync(site, next, { recursive: true });
  const edit = (file, from, to) => {
    const text = fs.readFileSync(path.join(next, file), "utf8");
    if (!from.test(text))
      throw new Error(`${file} has nothing like ${from} to make a new version of`);
    fs.writeFileSync(path.join(next, file), text.replace(from, to));
  };
  edit("sw.js", /kept: "tervalo-([^"]*)"/, 'kept: "tervalo-$1-next"');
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
    shut(nextServer);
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
  const [x, y] = await p.at(byMark.BAC.x, byMark.BAC.y);
  await tab.touchscreen.tap(x, y);
  const n = await p.notice(before, "tap-BAC", byMark.BAC.notice);
  check("a tap on BAC opens its notice", n !== null && n.ok, n && n.text);
  if (n) {
    await p.enter();
    check("and the total reads 30", (await p.total()) === "30", await p.total());
  }
} finally {
  await browser.close();
}

check(`and no page since logged an error (${errors.length})`, errors.length === 0, errors.join(" | ").slice(0, 1500));
shut(server);

finish();
