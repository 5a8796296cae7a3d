// What the web tests and the web benchmark share: the site served on
// 127.0.0.1 as any static server sends it, Debian's Chromium started with
// software WebGL (or none) and none of its calls home, and Debian's Firefox
// ESR.
import http from "node:http";
import fs from "node:fs";
import path from "node:path";

const types = { ".html": "text/html; charset=utf-8", ".js": "text/javascript", ".wasm": "application/wasm",
                ".png": "image/png", ".webmanifest": "application/manifest+json", ".txt": "text/plain; charset=utf-8" };

// Serves the folder, on the port given or on one free; resolves to the
// server, its address in .url. With brotli, a file's brotli copy beside it
// goes to a browser that takes it, as a server set up for it sends it.
export async function serveSite(site, port = 0, { brotli = false } = {}) {
  const server = http.createServer((request, response) => {
    let file = decodeURIComponent(new URL(request.url, "http://here").pathname);
    if (file.endsWith("/"))
      file += "index.html";
    file = path.join(site, path.normalize(file));
    const headers = { "Content-Type": types[path.extname(file)] || "application/octet-stream" };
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
