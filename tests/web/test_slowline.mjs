// The site on a slow device on a slow line, played in Debian's Chromium: a
// press made as soon as the window shows reaches its mark.
// Usage: node test_slowline.mjs path/to/site path/to/shots
import puppeteer from "puppeteer-core";
import { serveSite, launchChromium, shut } from "./site.mjs";
import { check, finish } from "./checks.mjs";
import { byMark, Page, setUp, sleep } from "./screen.mjs";
import { notice, untilSaid } from "./reader.mjs";

const [site, shots] = process.argv.slice(2);
const server = await serveSite(site);
setUp(site, server.url, shots);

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
    // The loading box, while the window is not yet seen: how high it stands
    // and is, before the amount downloaded shows and with it (its words may
    // change its width; a line that comes and goes would move it up and down).
    // From when the page's style sheet has come: the browser paints nothing
    // before it. Noted by the page itself at every frame it paints, as a
    // question from here on a busy machine can come too late for a phase.
    await tab.evaluateOnNewDocument(() => {
      const places = window.__loadingBox = { without: [], with: [] };
      const note = () => {
        const state = document.getElementById("estado");
        const page = document.getElementById("pagina");
        const screen = document.getElementById("lienzo");
        if (screen && !screen.hidden && getComputedStyle(screen).visibility === "visible")
          return;
        if (state && !state.hidden && page && getComputedStyle(page).position === "fixed") {
          const r = state.getBoundingClientRect();
          const amount = document.getElementById("cuanto");
          const at = `top ${r.y.toFixed(1)}, height ${r.height.toFixed(1)}`;
          const list = places[amount && amount.textContent ? "with" : "without"];
          if (!list.includes(at))
            list.push(at);
        }
        requestAnimationFrame(note);
      };
      requestAnimationFrame(note);
    });
    const p = new Page(tab, "slow");
    tab.goto(server.url).catch(() => {});
    const seen = () => tab.evaluate(() => {
      const screen = document.getElementById("lienzo");
      return !screen.hidden && getComputedStyle(screen).visibility === "visible";
    }).catch(() => false);
    const start = Date.now();
    while (!(await seen()) && Date.now() - start < 120000)
      await sleep(20);
    const shownAfter = Date.now() - start;
    const places = await tab.evaluate(() => window.__loadingBox);
    const all = new Set([...places.without, ...places.with]);
    check(`the loading box stays where it is as the amount downloaded shows and goes (${[...all].join("; ")})`,
          places.without.length > 0 && places.with.length > 0 && all.size === 1, JSON.stringify(places));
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
shut(server);
finish();
