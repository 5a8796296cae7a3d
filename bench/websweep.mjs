// The web pages' start-up a second way: each start is looked at once, at a
// time T after navigation, by the X server itself (Chromium drawing in a
// window of Xvfb, the screen read with xwd: nothing of the page has to let
// the look through), and T is swept over the rounds. Where half the looks
// find the page complete (equal to its settled screen) is its median
// start-up. First visits only, each in a new profile; the two sites
// alternately.
// Usage (in an X server of 1366x900, DISPLAY set: the page gets about 1366x800):
//   node bench/websweep.mjs SITE BASELINE-SITE [rounds]
//   TERVALO_SWEEP       the times T in ms, space-separated
//   TERVALO_SWEEP_KEEP  set: the looks are kept (as .xwd), to be looked at
import { createRequire } from "node:module";
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { serveSite, launchChromium, shut } from "../tests/web/site.mjs";

const require = createRequire(new URL("../tests/web/package.json", import.meta.url));
const puppeteer = require("puppeteer-core");

const [siteA, siteB, roundsArg] = process.argv.slice(2);
const rounds = Number(roundsArg || 3);
const times = (process.env.TERVALO_SWEEP || "1000 1500 2000 2250 2500 2750 3000 3250 3500 3750 4000 4500 5000 6000")
  .split(" ").map(Number);
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const work = fs.mkdtempSync(path.join(os.tmpdir(), "websweep-"));
const servers = { tervalo: await serveSite(siteA), "one line": await serveSite(siteB) };

// No bar saying the browser is driven: it would come and go over the page.
const browser = await launchChromium(puppeteer, ["--window-position=0,0", "--window-size=1366,900"],
                                     { headless: false, defaultViewport: null, ignoreDefaultArgs: ["--enable-automation"] });
// Where the page is on the screen, below the browser's own bars.
let area = null;

// One start in a new profile, the screen taken once by the X server, T ms
// after navigation began (or, with no T, once the page has settled).
async function look(name, t) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await sleep(300); // the new window mapped and drawn blank
  const file = path.join(work, `${name.replace(" ", "-")}-${t ?? "settled"}-${Date.now()}.xwd`);
  const began = Date.now();
  const navigation = page.goto(servers[name].url).catch(() => {});
  if (t === undefined) {
    await page.waitForSelector("body[data-started]", { timeout: 60000 });
    await sleep(4000);
    area = await page.evaluate(() =>
      ({ width: window.innerWidth, height: window.innerHeight, top: window.outerHeight - window.innerHeight }));
  } else {
    await sleep(t - (Date.now() - began));
  }
  const at = Date.now() - began;
  execFileSync("xwd", ["-root", "-silent", "-out", file]);
  await navigation;
  await context.close();
  return { file, at };
}

// The page's part of a look, without its top right corner, where the
// browser's offer to translate the page comes and goes (the window's sky
// blue is all the page has there).
function pagePart(file) {
  const { width, height, top } = area;
  const out = file + ".png";
  execFileSync("convert", [`${file}[${width}x${height}+0+${top}]`, "+repage", "-fill", "black",
                           "-draw", `rectangle ${width - 400},0 ${width},60`, out]);
  return out;
}

function same(a, b) {
  const differ = execFileSync("sh", ["-c", `compare -metric AE "${a}" "${b}" null: 2>&1 || true`], { encoding: "utf8" });
  return Number.parseFloat(differ) === 0;
}

try {
  const settled = { tervalo: pagePart((await look("tervalo")).file), "one line": pagePart((await look("one line")).file) };
  const looks = [];
  for (let r = 0; r < rounds; r++) {
    // Each round takes the times in another order, and alternates which site goes first.
    const order = [...times].sort(() => Math.random() - 0.5);
    for (const t of order) {
      for (const name of r % 2 ? ["one line", "tervalo"] : ["tervalo", "one line"]) {
        const { file, at } = await look(name, t);
        looks.push({ name, t, at, complete: same(pagePart(file), settled[name]) });
        if (!process.env.TERVALO_SWEEP_KEEP) {
          fs.rmSync(file);
          fs.rmSync(file + ".png");
        }
      }
    }
    console.log(`round ${r + 1} of ${rounds} looked at`);
  }
  // Per site and T: the share of looks that found the page complete, and
  // where that share first reaches one half.
  const half = {};
  console.log("    T  | tervalo: look  complete | one line: look  complete");
  for (const t of times) {
    const row = [`${String(t).padStart(5)}`];
    for (const name of ["tervalo", "one line"]) {
      const these = looks.filter((l) => l.name === name && l.t === t);
      const share = these.filter((l) => l.complete).length / these.length;
      const at = these.reduce((s, l) => s + l.at, 0) / these.length;
      row.push(`${at.toFixed(0).padStart(6)} ${share.toFixed(2).padStart(8)}`);
      const h = half[name] || (half[name] = { done: false, prev: null });
      if (!h.done && share >= 0.5) {
        h.value = h.prev ? h.prev.at + (0.5 - h.prev.share) / (share - h.prev.share) * (at - h.prev.at) : at;
        h.done = true;
      }
      h.prev = { at, share };
    }
    console.log(row.join("  |   "));
  }
  const a = half.tervalo.value;
  const b = half["one line"].value;
  console.log(`the page's area on the screen: ${area.width}x${area.height} at 0,${area.top}`);
  console.log(`half the looks find the page complete at: tervalo ${a?.toFixed(0)} ms, one line ${b?.toFixed(0)} ms` +
              (a && b ? `, ratio ${(a / b).toFixed(2)}` : ""));
} finally {
  await browser.close();
  shut(...Object.values(servers));
  if (!process.env.TERVALO_SWEEP_KEEP) fs.rmSync(work, { recursive: true, force: true });
  else console.log("looks kept in " + work);
}
