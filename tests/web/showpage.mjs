// Serves the site and shows it in a browser, in the X server that DISPLAY
// names, with its accessibility tree offered on the desktop's accessibility
// bus as a screen reader finds it: Debian's Chromium (its processor slowed
// that many times, if asked), Firefox ESR or WebKitGTK's MiniBrowser. Prints
// "started" once the program runs (for MiniBrowser, which nothing drives,
// once it is shown), and keeps the page until killed.
// Usage: node showpage.mjs path/to/site [chromium [slowdown] | firefox | webkit]
import { spawn } from "node:child_process";
import puppeteer from "puppeteer-core";
import { serveSite, launchChromium, shut } from "./site.mjs";

const [site, engine = "chromium", slowdown = "1"] = process.argv.slice(2);
const server = await serveSite(site);
const size = { width: 1366, height: 768 };
let browser = null;
let miniBrowser = null;

if (engine === "webkit") {
  miniBrowser = spawn("/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser", [`--geometry=${size.width}x${size.height}+0+0`,
                                                                            server.url], { stdio: "inherit" });
  console.log("started");
} else {
  // Opened as from a link, so that the page has the keyboard, not the
  // address bar.
  if (engine === "firefox") {
    browser = await puppeteer.launch({ browser: "firefox", executablePath: "/usr/bin/firefox-esr", headless: false,
                                       defaultViewport: null,
                                       args: [`--width=${size.width}`, `--height=${size.height}`, server.url] });
  } else {
    // No bar saying the browser is driven, which a screen reader would find.
    browser = await launchChromium(puppeteer, ["--force-renderer-accessibility", "--window-position=0,0",
                                               `--window-size=${size.width},${size.height}`, server.url],
                                   { headless: false, defaultViewport: null, ignoreDefaultArgs: ["--enable-automation"] });
  }
  const tab = (await browser.pages()).find((page) => page.url() === server.url)
    || await (await browser.waitForTarget((target) => target.url() === server.url)).page();
  if (Number(slowdown) > 1)
    await (await tab.createCDPSession()).send("Emulation.setCPUThrottlingRate", { rate: Number(slowdown) });
  await tab.waitForSelector("body[data-started]", { timeout: 120000 });
  console.log("started");
}

// Firefox may never answer once its X server is gone: given a moment, then
// ended.
const stop = async () => {
  if (browser) {
    await Promise.race([browser.close(), new Promise((resolve) => setTimeout(resolve, 3000))]);
    if (browser.process())
      browser.process().kill("SIGKILL");
  }
  if (miniBrowser)
    miniBrowser.kill();
  shut(server);
  process.exit(0);
};
process.on("SIGTERM", stop);
process.on("SIGINT", stop);
