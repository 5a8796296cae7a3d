// One first visit of the site in Debian's Chromium, headless, its CPU slowed
// four times (Lighthouse's mobile preset), traced: each long task (50 ms or
// more) of the page's main thread before the window is seen (the page's
// mark "tervalo-seen"), with when it began and what ran in it for 5 ms or
// more. Served as bench/web.mjs serves it, with brotli unless
// TERVALO_BENCH_PLAIN is set. With TERVALO_BENCH_LINE=1, over the line that
// preset's devtools throttling gives (1.6 Mbit/s less a tenth, round trips of
// 150 ms times 3.75), where the program comes in over ten seconds.
// Usage: node bench/webtrace.mjs SITE [slowdown]
import { createRequire } from "node:module";
import { serveSite, launchChromium, shut } from "../tests/web/site.mjs";

const require = createRequire(new URL("../tests/web/package.json", import.meta.url));
const puppeteer = require("puppeteer-core");
const [site, slowdown = "4"] = process.argv.slice(2);
const server = await serveSite(site, 0, { brotli: !process.env.TERVALO_BENCH_PLAIN });
const browser = await launchChromium(puppeteer);
try {
  const page = await browser.newPage();
  await page.setViewport({ width: 1366, height: 768 });
  const cdp = await page.createCDPSession();
  await cdp.send("Emulation.setCPUThrottlingRate", { rate: Number(slowdown) });
  if (process.env.TERVALO_BENCH_LINE)
    await cdp.send("Network.emulateNetworkConditions", { offline: false, latency: 150 * 3.75,
                   downloadThroughput: 1.6 * 1024 * 0.9 * 1024 / 8, uploadThroughput: 750 * 0.9 * 1024 / 8 });
  await page.tracing.start({ categories: ["devtools.timeline", "disabled-by-default-devtools.timeline", "v8.execute",
                                    "blink.user_timing", "loading"] });
  await page.goto(server.url);
  await page.waitForSelector("body[data-started]", { timeout: 120000 });
  const events = JSON.parse(Buffer.from(await page.tracing.stop()).toString()).traceEvents;
  // The page's main thread, and its navigation's start.
  const main = events.filter((e) => e.name === "navigationStart"
                             && ((e.args.data && e.args.data.documentLoaderURL) || "").startsWith(server.url)).at(-1);
  const origin = main.ts;
  const seen = events.find((e) => e.pid === main.pid && e.name === "tervalo-seen");
  const onMain = events.filter((e) => e.pid === main.pid && e.tid === main.tid && e.ph === "X");
  const ms = (us) => (us / 1000).toFixed(0);
  let blocked = 0;
  for (const task of onMain.filter((e) => e.name === "RunTask" && e.dur >= 50000 && (!seen || e.ts < seen.ts))) {
    blocked += task.dur - 50000;
    const inside = onMain.filter((e) => e !== task && e.name !== "RunTask" && e.ts >= task.ts
                                 && e.ts < task.ts + task.dur && e.dur >= 5000);
    const what = inside.map((e) => {
      const data = (e.args && e.args.data) || {};
      const where = data.url ? ` ${data.url.split("/").pop()}` : "";
      return `${e.name}${where} ${ms(e.dur)}`;
    });
    console.log(`at ${ms(task.ts - origin)} ms, ${ms(task.dur)} ms: ${[...new Set(what)].slice(0, 8).join("; ")}`);
  }
  console.log(`blocking before the window is seen${seen ? ` (at ${ms(seen.ts - origin)} ms)` : ""}: ${ms(blocked)} ms`);
} finally {
  await browser.close();
  shut(server);
}
