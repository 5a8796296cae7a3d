// The site in Debian's Chromium as the devices pupils hold present
// themselves to it (their browser's user agent and platform, their size and
// touch screen), used with the keyboard alone: a tablet's or a phone's
// keyboard, or a switch that sends keys. Tab, Shift+Tab, Space, Enter and
// Esc must each act once, on every device; axe-core's rules are run over the
// page on each.
// Usage: node test_devices.mjs path/to/site path/to/shots
import fs from "node:fs";
import { createRequire } from "node:module";
import puppeteer from "puppeteer-core";
import { serveSite, launchChromium, shut } from "./site.mjs";
import { check, finish } from "./checks.mjs";
import { Page, isNotice, ocr, pixel, run, setUp, sleep, tank } from "./screen.mjs";
import { boxOf, heading, names, notice, said, tabOrder, untilSaid } from "./reader.mjs";

const [site, shots] = process.argv.slice(2);
const server = await serveSite(site);
setUp(site, server.url, shots);
const axeSource = createRequire(import.meta.url).resolve("axe-core/axe.min.js");

// How each device presents itself. An iPad's Safari says it is a Mac, and
// has a touch screen; Android's Chrome says Linux and Android.
const chrome = "AppleWebKit/537.36 (KHTML, like Gecko) Chrome/131.0.0.0";
const devices = [
  { name: "android-phone", userAgent: `Mozilla/5.0 (Linux; Android 14; Pixel 8) ${chrome} Mobile Safari/537.36`,
    platform: "Linux armv81", width: 844, height: 390, mobile: true, touch: 5 },
  { name: "android-tablet", userAgent: `Mozilla/5.0 (Linux; Android 14; SM-X710) ${chrome} Safari/537.36`,
    platform: "Linux armv81", width: 1280, height: 800, mobile: true, touch: 10 },
  { name: "ipad", userAgent: "Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7) AppleWebKit/605.1.15 (KHTML, like Gecko) "
      + "Version/17.4 Safari/605.1.15", platform: "MacIntel", width: 1180, height: 820, mobile: false, touch: 5 },
  { name: "chromebook-touch", userAgent: `Mozilla/5.0 (X11; CrOS x86_64 15917.71.0) ${chrome} Safari/537.36`,
    platform: "Linux x86_64", width: 1366, height: 768, mobile: false, touch: 10 },
  { name: "desktop", width: 1366, height: 768, mobile: false, touch: 0, ring: true },
];

// A new page that presents itself as the device, the site opened in it.
async function openAs(browser, device) {
  const context = await browser.createBrowserContext();
  const tab = await context.newPage();
  await tab.setViewport({ width: device.width, height: device.height, isMobile: device.mobile, hasTouch: device.touch > 0 });
  const cdp = await tab.createCDPSession();
  if (device.userAgent)
    await cdp.send("Emulation.setUserAgentOverride", { userAgent: device.userAgent, platform: device.platform });
  if (device.touch)
    await cdp.send("Emulation.setTouchEmulationEnabled", { enabled: true, maxTouchPoints: device.touch });
  const p = new Page(tab, device.name);
  await p.open();
  return { context, tab, p };
}

async function key(tab, name, shift = false) {
  if (shift)
    await tab.keyboard.down("Shift");
  await tab.keyboard.press(name);
  if (shift)
    await tab.keyboard.up("Shift");
  await sleep(250);
}

// The notice that the page's dialog stands for, read off the screen under it.
async function seen(p, letterOrText) {
  const box = await p.page.$eval("#capa [role=dialog]", (e) => {
    const r = e.getBoundingClientRect();
    return { x: Math.round(r.x), y: Math.round(r.y), width: Math.round(r.width), height: Math.round(r.height) };
  }).catch(() => null);
  if (!box)
    return "no dialog";
  const read = ocr(await p.shot("notice"), box);
  return isNotice(read, letterOrText) ? true : read.replace(/\s+/g, " ");
}

// axe-core's rules over the page as it is now; the rules broken, each with
// what breaks it.
// Run by the browser's debugger, not as a script of the page's: the site's
// policy would refuse that.
async function axe(tab) {
  await tab.evaluate(fs.readFileSync(axeSource, "utf8"));
  return tab.evaluate(async () => {
    const result = await window.axe.run(document);
    return result.violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(" ")).join(", ")}`);
  });
}

// The keyboard alone, every key once.
async function walk(device) {
  const browser = await launchChromium(puppeteer);
  try {
    const { tab, p } = await openAs(browser, device);
    const as = `${device.name}:`;
    const ringBefore = device.ring ? await p.shot("ring-before") : null;
    const walked = [];
    for (let i = 0; i < 9; i++) {
      await key(tab, "Tab");
      walked.push((await said(tab)).focus);
      if (i === 0 && device.ring) {
        const ringLH = await p.shot("ring-LH");
        const ring = await ringAround(p, await onPage(p, lettersLH), ringLH, ringBefore);
        check(`${as} Tab: the program's ring is drawn round LH (${ring})`, ring === true, ring);
        const edge = await ringContrast(p, await boxOf(tab, "Reiniciar"), ringBefore, ringLH);
        check(`${as} at start Reiniciar shows the keyboard with the ring along its edge, `
              + `${edge.map((c) => c.toFixed(1)).join(", ")}:1 against its look without it`,
              edge.every((c) => c >= 3), edge.join());
      }
    }
    check(`${as} Tab takes the focus from Reiniciar through the marks in the legend's order, one a press, and back`,
          walked.join() === [...tabOrder.map((l) => names[l]), "Reiniciar"].join(), walked.join(", "));
    await key(tab, "Tab", true);
    let now = await said(tab);
    check(`${as} Shift+Tab goes back one, to Auto`, now.focus === "Auto", now.focus);

    const violations = await axe(tab);
    check(`${as} axe-core finds nothing wrong with the page`, violations.length === 0, violations.join(" | "));

    // Space, closed by Esc; Enter, closed by Enter, the tank's notice after.
    for (const [press, close, sum] of [["Space", "Escape", 350], ["Enter", "Enter", 700]]) {
      await key(tab, press);
      now = await untilSaid(tab, (s) => s.dialog);
      check(`${as} ${press} on Auto opens its notice, the focus on its OK`,
            now.dialog && now.dialog.text === notice("A") && now.focus === "OK", JSON.stringify(now));
      const onScreen = await seen(p, notice("A"));
      check(`${as} and the notice is on the screen`, onScreen === true, onScreen);
      if (sum === 350) {
        const inDialog = await axe(tab);
        check(`${as} axe-core finds nothing wrong with the page while a notice is open`, inDialog.length === 0,
              inDialog.join(" | "));
      }
      await key(tab, close);
      if (sum >= 650) {
        now = await untilSaid(tab, (s) => s.dialog && s.dialog.text === tank);
        check(`${as} ${close} closes it, and the tank's notice follows, the focus on its OK`,
              now.dialog && now.dialog.text === tank && now.focus === "OK", JSON.stringify(now));
        await key(tab, "Enter");
      }
      now = await untilSaid(tab, (s) => !s.dialog && s.focus === "Reiniciar" && s.total === `${heading} ${sum}`);
      check(`${as} ${close} closes it, the focus back on Reiniciar, the total ${sum}`,
            !now.dialog && now.focus === "Reiniciar" && now.total === `${heading} ${sum}`, JSON.stringify(now));
      await key(tab, "Tab", true);
    }
    // From the car back to Reiniciar, and Enter on it.
    await key(tab, "Tab");
    await key(tab, "Enter");
    now = await untilSaid(tab, (s) => s.total === `${heading} nada todavía`);
    check(`${as} Enter on Reiniciar empties the total, and leaves the focus there`,
          !now.dialog && now.focus === "Reiniciar" && now.total === `${heading} nada todavía`, JSON.stringify(now));
    await key(tab, "Tab");
    now = await said(tab);
    check(`${as} then Tab goes on to the first mark`, now.focus === names.LH, now.focus);
    const browserKeys = await tab.evaluate(() => ["F6", "l"].map((name) => {
      const event = new KeyboardEvent("keydown", { key: name, ctrlKey: name === "l", bubbles: true, cancelable: true });
      return document.activeElement.dispatchEvent(event);
    }));
    check(`${as} the browser's own keys (F6, Ctrl+L) are left to it`, browserKeys.every(Boolean), browserKeys.join());
  } finally {
    await browser.close();
  }
}

// Where LH's letters are drawn, in the window's pixels (its element is
// larger, for a finger).
const lettersLH = { x: 680, y: 192, width: 22, height: 26 };
async function onPage(p, box) {
  const [x, y] = await p.at(box.x, box.y);
  const { scale } = await p.canvas();
  return { x, y, width: box.width * scale, height: box.height * scale };
}

// The ring round a box: of the pixels just outside it, how many turned dark
// since the shot before. Returns true, or what was found.
async function ringAround(p, box, shot, before) {
  const { scale } = await p.canvas();
  const band = Math.max(2, Math.round(4 * scale));
  const dark = (file) => darkShare(file, box, band);
  const now = dark(shot);
  const was = dark(before);
  return now > 0.25 && now - was > 0.2 ? true : `dark ${was.toFixed(2)} before, ${now.toFixed(2)} after`;
}

// The ring along the inside of a box's edge: at the middle of each side,
// the darkest pixel across the band, against the same pixel in the shot
// without it, as contrast ratios.
async function ringContrast(p, box, shot, without) {
  const { scale } = await p.canvas();
  const band = Math.max(2, Math.round(4 * scale));
  const luminance = ([r, g, b]) => [r, g, b].map((c) => {
    const v = c / 255;
    return v <= 0.03928 ? v / 12.92 : ((v + 0.055) / 1.055) ** 2.4;
  }).reduce((sum, v, i) => sum + v * [0.2126, 0.7152, 0.0722][i], 0);
  const cx = Math.round(box.x + box.width / 2);
  const cy = Math.round(box.y + box.height / 2);
  const sides = [[Math.round(box.x), cy, 1, 0], [Math.round(box.x + box.width) - 1, cy, -1, 0],
                 [cx, Math.round(box.y), 0, 1], [cx, Math.round(box.y + box.height) - 1, 0, -1]];
  return sides.map(([x, y, dx, dy]) => {
    let darkest = null;
    for (let i = 0; i < band; i++) {
      const at = [x + dx * i, y + dy * i];
      const l = luminance(pixel(shot, ...at));
      if (!darkest || l < darkest.l)
        darkest = { l, at };
    }
    const other = luminance(pixel(without, ...darkest.at));
    return (Math.max(other, darkest.l) + 0.05) / (Math.min(other, darkest.l) + 0.05);
  });
}

// The share of near-black pixels in the frame of that width round the box.
function darkShare(file, box, band) {
  const x = Math.round(box.x) - band;
  const y = Math.round(box.y) - band;
  const w = Math.round(box.width) + 2 * band;
  const h = Math.round(box.height) + 2 * band;
  const inner = `${Math.round(box.x)},${Math.round(box.y)} ${Math.round(box.x + box.width)},${Math.round(box.y + box.height)}`;
  // The box itself painted white, so that only the frame can be dark.
  const all = run("convert", [file, "-fill", "white", "-draw", `rectangle ${inner}`, "-crop", `${w}x${h}+${x}+${y}`, "+repage",
                              "-colorspace", "gray", "-threshold", "30%", "-negate", "-format", "%[fx:mean]", "info:"]);
  const frameShare = (w * h) / (w * h - box.width * box.height);
  return Number(all) * frameShare;
}

try {
  for (const device of devices)
    await walk(device);
} finally {
  shut(server);
}
finish();
