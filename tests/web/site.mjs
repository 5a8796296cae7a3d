// What the web tests and the web benchmark share: the site served on
// 127.0.0.1 as any static server sends it, Debian's Chromium started with
// software WebGL (or none) and none of its calls home, and Debian's Firefox
// ESR.
import crypto from "node:crypto";
import http from "node:http";
import fs from "node:fs";
import path from "node:path";

export const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Asks again every tenth of a second until the answer is truthy or the time
// is up; the last answer.
export async function until(condition, ms) {
  for (const end = Date.now() + ms; ; await sleep(100)) {
    const answer = await condition();
    if (answer || Date.now() >= end)
      return answer;
  }
}

// Servers stopped, with the connections a browser keeps open to them.
export function shut(...servers) {
  for (const server of servers) {
    server.close();
    server.closeAllConnections();
  }
}

// What each of the site's files is sent as.
export const types = { ".html": "text/html; charset=utf-8", ".js": "text/javascript", ".css": "text/css", ".wasm": "application/wasm",
                       ".png": "image/png", ".jpg": "image/jpeg", ".webp": "image/webp", ".webmanifest": "application/manifest+json", ".txt": "text/plain; charset=utf-8" };

// The headers the site is to be served with (web/headers.txt), by name.
export const securityHeaders = Object.fromEntries(
  fs.readFileSync(new URL("../../web/headers.txt", import.meta.url), "utf8").split("\n")
    .filter((line) => line && !line.startsWith("#")).map((line) => line.split(/: (.*)/).slice(0, 2)));
export const policy = securityHeaders["Content-Security-Policy"];
const reportPath = "/policy-violation";

// Serves the folder, on the port given or on one free; resolves to the
// server, its address in .url. With brotli, a file's brotli copy beside it
// goes to a browser that takes it, as a server set up for it sends it.
// Every file goes with the site's security headers, but those named in
// plain (another's page, a platform's, say); what a browser reports refused
// under the policy is kept in .violations (each report's body).
// A policy given in place of the site's is sent instead.
export async function serveSite(site, port = 0, { brotli = false, plain = [], sitePolicy = policy } = {}) {
  const server = http.createServer((request, response) => {
    let file = decodeURIComponent(new URL(request.url, "http://here").pathname);
    if (request.method === "POST" && file === reportPath) {
      let body = "";
      request.on("data", (data) => { body += data; });
      request.on("end", () => {
        server.violations.push(body);
        response.writeHead(204);
        response.end();
      });
      return;
    }
    if (file.endsWith("/"))
      file += "index.html";
    file = path.join(site, path.normalize(file));
    const secured = plain.includes(path.relative(site, file)) ? {}
      : { ...securityHeaders, "Content-Security-Policy": `${sitePolicy}; report-uri ${reportPath}` };
    const headers = { ...secured, "Content-Type": types[path.extname(file)] || "application/octet-stream" };
    let sent = file;
    if (brotli && /\bbr\b/.test(request.headers["accept-encoding"] || "") && fs.existsSync(file + ".br")) {
      sent = file + ".br";
      Object.assign(headers, { "Content-Encoding": "br", Vary: "Accept-Encoding" });
    }
    fs.readFile(sent, (error, data) => {
      if (error) {
        response.writeHead(404);
        response.end();
        return;
      }
      response.writeHead(200, headers);
      response.end(data);
    });
  });
  server.violations = [];
  await new Promise((resolve) => server.listen(port, "127.0.0.1", resolve));
  server.url = `http://127.0.0.1:${server.address().port}/`;
  return server;
}

// Chromium will not start as root with its sandbox; for anyone else it stays on.
const quiet = [...(process.getuid?.() === 0 ? ["--no-sandbox"] : []), "--no-first-run", "--disable-background-networking",
               "--disable-component-update", "--disable-sync", "--disable-quic", "--disable-default-apps"];

// Headless unless the options say otherwise (they go to puppeteer.launch).
// With TERVALO_WEBGL=off in the environment, as a PC whose browser has no
// WebGL: the page then draws on Qt's 2D canvas.
export function launchChromium(puppeteer, extra = [], options = {}) {
  const webgl = process.env.TERVALO_WEBGL === "off" ? ["--disable-webgl", "--disable-3d-apis"]
    : ["--enable-unsafe-swiftshader", "--use-angle=swiftshader"];
  return puppeteer.launch({ executablePath: "/usr/bin/chromium", headless: true, ...options,
                            args: [...quiet, ...webgl, ...extra] });
}

// Firefox ESR, driven over WebDriver BiDi (no driver program between).
// Headless it has no WebGL here: it draws in the X server DISPLAY names.
// Preferences may be given (webgl.disabled, say).
export function launchFirefox(puppeteer, prefs = {}) {
  return puppeteer.launch({ browser: "firefox", executablePath: "/usr/bin/firefox-esr", headless: false,
                            extraPrefsFirefox: prefs });
}

// What the browser's pages log as errors, each page from its opening on
// (every tab the browser opens later too), into errors: a refusal under
// the site's policy is one, in every engine.
export function consoleErrors(browser, errors = []) {
  const watch = (page) => {
    page.on("console", (message) => {
      if (message.type() === "error")
        errors.push(`${message.text()} (${(message.location() || {}).url || "no address"})`);
    });
    page.on("pageerror", (error) => errors.push(String(error)));
  };
  browser.on("targetcreated", async (target) => {
    const page = await target.page().catch(() => null);
    if (page)
      watch(page);
  });
  return errors;
}

// Where no server hears reports (a file's policy, which cannot name one):
// the page's own record of what it refused, kept from its first script on.
export const recordRefusals = (tab) => tab.evaluateOnNewDocument(() => {
  window.tervaloRefused = [];
  document.addEventListener("securitypolicyviolation", (event) => {
    window.tervaloRefused.push(`${event.violatedDirective} ${event.blockedURI} ${event.sample}`);
  }, true);
});

// That the policy is kept: nothing refused (as the server was told, or
// without one as the page recorded), no error logged; and then that a
// refusal would have been seen, a style element added to the page being
// one. Qt's style element, the one exception, is named by its text's hash:
// a Qt whose text differs is told apart from any other refusal.
export async function policyKept(tab, server, errors, check, where) {
  const qtStyle = await tab.evaluate(() => {
    const screen = [...document.querySelectorAll("*")].find((element) => element.shadowRoot);
    const style = screen && screen.shadowRoot.querySelector("style");
    return style ? style.textContent : "";
  });
  const hash = `'sha256-${crypto.createHash("sha256").update(qtStyle, "utf8").digest("base64")}'`;
  check(`${where}: Qt's style element (${qtStyle.length} characters) is the one the policy allows by its hash`,
        qtStyle.length > 0 && policy.includes(hash), hash);
  const refused = async () => (server ? [...server.violations]
    : await tab.evaluate(() => (window.tervaloRefused ? [...window.tervaloRefused] : null)));
  const earlier = await refused();
  const logged = errors.splice(0);
  await tab.evaluate(() => {
    const style = document.createElement("style");
    style.textContent = "#refused { color: red; }";
    document.head.appendChild(style);
  });
  let control = [];
  for (let i = 0; i < 50 && earlier && control.length === 0; i++) {
    await new Promise((resolve) => setTimeout(resolve, 100));
    control = (await refused()).slice(earlier.length);
  }
  // The control's own report and message go, for a later look.
  if (server)
    server.violations.splice(0);
  else
    await tab.evaluate(() => window.tervaloRefused.splice(0));
  errors.splice(0);
  const seen = server ? "the server is told" : "the page records";
  check(`${where}: ${seen} of a refusal (a style element added, ${control.length}), `
        + `and of nothing before it (${earlier ? earlier.length : "no record"}); nothing logged as an error (${logged.length})`,
        earlier && earlier.length === 0 && control.length === 1 && logged.length === 0,
        [...(earlier || []), ...logged].join(" | ").slice(0, 1500));
}
