// Serves the site and shows it in Debian's Chromium, in the X server that
// DISPLAY names, with its accessibility tree offered on the desktop's
// accessibility bus as a screen reader finds it; prints "started" once the
// program runs, and keeps the page until killed.
// Usage: node showpage.mjs path/to/site
import puppeteer from "puppeteer-core";
import { serveSite, launchChromium } from "./site.mjs";

const server = await serveSite(process.argv[2]);
// Opened as from a link, so that the page has the keyboard, not the
// address bar.
const browser = await launchChromium(puppeteer, ["--force-renderer-accessibility", "--window-position=0,0",
                                                 "--window-size=1366,768", server.url],
                                     // No bar saying the browser is driven, which a
                                     // screen reader would find.
                                     { headless: false, defaultViewport: null,
                                       ignoreDefaultArgs: ["--enable-automation"] });
const tab = (await browser.pages()).find((page) => page.url() === server.url)
  || await (await browser.waitForTarget((target) => target.url() === server.url)).page();
await tab.waitForSelector("body[data-started]", { timeout: 60000 });
console.log("started");
const stop = async () => {
  await browser.close();
  server.close();
  server.closeAllConnections();
  process.exit(0);
};
process.on("SIGTERM", stop);
process.on("SIGINT", stop);
