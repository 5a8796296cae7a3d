// tervalo.html, the web version in one file, opened as a teacher opens it
// from a USB stick or a downloads folder: a double-click, from a folder that
// holds nothing else, with no server and the network cut. In Debian's
// Chromium (with WebGL, without it, and without DecompressionStream, where
// the file's own inflater unpacks the program) and in Firefox ESR: the
// window starts with its pictures; every mark's notice, the total, the
// tank's notice past 650 L, Reiniciar; the layer's elements and the
// keyboard's walk round them, as the site's tests find them; the policy the
// file carries refuses nothing.
// Usage (DISPLAY set, for Firefox):
//   node test_onefile.mjs path/to/tervalo.html path/to/site path/to/shots
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { pathToFileURL } from "node:url";
import puppeteer from "puppeteer-core";
import { launchChromium, launchFirefox, consoleErrors, policyKept, recordRefusals } from "./site.mjs";
import { check, finish } from "./checks.mjs";
import { byMark, isNotice, openPage, Page, reset, setUp, sleep, tank } from "./screen.mjs";
import { names, tabOrder, tree } from "./reader.mjs";

const [file, site, shots] = process.argv.slice(2);
const alone = fs.mkdtempSync(path.join(os.tmpdir(), "tervalo-onefile-"));
fs.copyFileSync(file, path.join(alone, "tervalo.html"));
const url = pathToFileURL(path.join(alone, "tervalo.html")).href;
// The site's folder holds the pictures the checks compare with.
setUp(site, url, shots);

// Every mark once, then A again past the tank, then Reiniciar.
async function useAll(p, label) {
  const walked = await p.walk(`${label}-`);
  check(`${label}: each of the eight marks opens its own notice`,
        walked.marks.every(({ notice, read }) => isNotice(read, notice)));
  check(`${label}: then the total reads 591 (${walked.full})`, walked.full === "591", walked.full);
  check(`${label}: at 591, A's notice, then the tank's`, isNotice(walked.car, byMark.A.notice) && isNotice(walked.tank, tank),
        walked.tank);
  await p.click(...reset);
  await sleep(400);
  const after = await p.total();
  check(`${label}: Reiniciar takes the total away again`, !/\d/.test(after), after);
}

// The layer's elements, by the names a screen reader says, and Tab's walk
// round the marks in the legend's order, each stop read once it has come.
async function layerAndKeys(tab, label) {
  const named = (await tree(tab)).filter((n) => n.role === "button").map((n) => n.name);
  const wanted = [...tabOrder.map((m) => names[m]), "Reiniciar"];
  check(`${label}: the layer offers a button for each mark and Reiniciar (${named.join(", ")})`,
        wanted.every((n) => named.includes(n)), named.join(", "));
  const focused = () => tab.evaluate(() => (document.activeElement.textContent || "").trim());
  const stops = [];
  for (let i = 0; i < tabOrder.length; i++) {
    const before = await focused();
    await tab.keyboard.press("Tab");
    for (const end = Date.now() + 5000; Date.now() < end && (await focused()) === before;)
      await sleep(50);
    stops.push(await focused());
  }
  check(`${label}: Tab walks the marks in the legend's order (${stops.join(", ")})`,
        stops.join() === tabOrder.map((m) => names[m]).join(), stops.join(", "));
}

const noDecompression = () => { delete window.DecompressionStream; };
const chromiums = [["chromium", [], null], ["chromium-no-webgl", ["--disable-webgl", "--disable-3d-apis"], null],
                   ["chromium-no-decompressionstream", [], noDecompression]];
for (const [label, flags, without] of chromiums) {
  const browser = await launchChromium(puppeteer, flags);
  const errors = consoleErrors(browser);
  try {
    const tab = await browser.newPage();
    await recordRefusals(tab);
    await tab.setViewport({ width: 1366, height: 768 });
    const cdp = await tab.createCDPSession();
    await cdp.send("Network.enable");
    await cdp.send("Network.emulateNetworkConditions",
                   { offline: true, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
    if (without)
      await tab.evaluateOnNewDocument(without);
    const p = new Page(tab, label);
    const started = await p.open().then(() => true, () => false);
    const how = await tab.evaluate(() => ({ webgl: !!document.createElement("canvas").getContext("webgl"),
                                           unpacks: typeof DecompressionStream === "function" }));
    check(`${label}: ${url} starts with the network cut (WebGL ${how.webgl}, DecompressionStream ${how.unpacks})`,
          started);
    if (!started)
      continue;
    check(`${label}: the window is drawn whole, as large as fits, centred`, await p.fitted(1366, 768));
    const drawn = await p.picturesDrawn(await p.shot("start"));
    check(`${label}: the house and the globe are drawn, each in its box (${drawn.said} off)`, drawn.ok);
    await layerAndKeys(tab, label);
    await useAll(p, label);
    await policyKept(tab, null, errors, check, `${label}, under the file's own policy`);
  } finally {
    await browser.close();
  }
}

const firefox = await launchFirefox(puppeteer, {});
const errors = consoleErrors(firefox);
try {
  const { tab, p, started } = await openPage(firefox, "firefox-onefile", 1366, 768, recordRefusals);
  check(`Firefox ESR: ${url} starts`, started);
  if (started) {
    const drawn = await p.picturesDrawn(await p.shot("start"));
    check(`Firefox: the house and the globe are drawn, each in its box (${drawn.said} off)`, drawn.ok);
    await useAll(p, "firefox");
    await policyKept(tab, null, errors, check, "firefox, under the file's own policy");
  }
} finally {
  await firefox.close();
}
fs.rmSync(alone, { recursive: true, force: true });
finish();
