// The site as a school's web server sends it: Python's plain http.server,
// which sends every file as it is, and nginx and Apache set up with the
// lines docs/web.md gives them, to send the brotli copies. What each server sends in all, counted at the
// connection (a proxy in front of it), on a first visit, the service
// worker's copy included, and on a visit from the kept copy; the program
// works from both.
// Usage: node test_servers.mjs path/to/site path/to/shots
import fs from "node:fs";
import net from "node:net";
import os from "node:os";
import path from "node:path";
import puppeteer from "puppeteer-core";
import { launchChromium, securityHeaders, until } from "./site.mjs";
import { freePort, nginxConfig, guideLines, started } from "./servers.mjs";
import { check, finish } from "./checks.mjs";
import { byMark, isNotice, Page, setUp, sleep } from "./screen.mjs";

const [site, shots] = process.argv.slice(2);
const size = (file) => fs.statSync(path.join(site, file)).size;
const work = fs.mkdtempSync(path.join(os.tmpdir(), "tervalo-servers-"));
// Headers and requests, generously: a few hundred bytes a request.
const slack = 64 * 1024;

// A proxy in front of the server that counts what the server sends.
async function counted(upstream) {
  const proxy = net.createServer((client) => {
    const server = net.connect(upstream, "127.0.0.1");
    server.on("data", (data) => { proxy.sent += data.length; });
    // What was asked for, by its request lines.
    client.on("data", (data) => {
      for (const [, file] of data.toString("latin1").matchAll(/^(?:GET|HEAD) (\S+) HTTP/gm))
        proxy.asked.push(file);
    });
    client.pipe(server).pipe(client);
    for (const end of [client, server])
      end.on("error", () => { client.destroy(); server.destroy(); });
  });
  proxy.sent = 0;
  proxy.asked = [];
  await new Promise((resolve) => proxy.listen(0, "127.0.0.1", resolve));
  proxy.url = `http://127.0.0.1:${proxy.address().port}/`;
  return proxy;
}

// An Apache of its own serving the site, with docs/web.md's .htaccess in
// the site's folder (a copy of it).
function apacheConfig(port) {
  const copy = path.join(work, "apache-site");
  fs.cpSync(site, copy, { recursive: true });
  fs.writeFileSync(path.join(copy, ".htaccess"), guideLines("apache") + "\n");
  for (const folder of [work, copy])
    fs.chmodSync(folder, 0o755);
  const modules = "/usr/lib/apache2/modules";
  const conf = path.join(work, "apache.conf");
  fs.writeFileSync(conf, `
ServerRoot ${work}
ServerName localhost
PidFile ${work}/apache.pid
ErrorLog ${work}/apache.log
Mutex file:${work}
LoadModule mpm_event_module ${modules}/mod_mpm_event.so
LoadModule authz_core_module ${modules}/mod_authz_core.so
LoadModule mime_module ${modules}/mod_mime.so
LoadModule dir_module ${modules}/mod_dir.so
LoadModule rewrite_module ${modules}/mod_rewrite.so
LoadModule headers_module ${modules}/mod_headers.so
User www-data
Group www-data
Listen 127.0.0.1:${port}
TypesConfig /etc/mime.types
AddType application/wasm .wasm
DocumentRoot ${copy}
DirectoryIndex index.html
<Directory ${copy}>
  AllowOverride All
  Require all granted
</Directory>
`);
  return conf;
}

// Every file of the site is to be asked for again before it is used from
// a browser's cache (its name carries no version: a page kept for longer
// would meet a new program, or the other way round), brotli copy or not;
// and every one goes with the site's security headers, as they are meant.
async function sentAsTheGuideSays(name, port) {
  const said = [];
  const wrong = [];
  for (const file of ["", "sw.js", "tervalo.wasm", "tervalo.js", "tervalo.css", "house.jpg", "globe.webp", "NOTICES.txt"]) {
    const response = await fetch(`http://127.0.0.1:${port}/${file}`, { headers: { "Accept-Encoding": "br" } });
    await response.arrayBuffer();
    said.push(`/${file} ${response.headers.get("cache-control")}`);
    for (const [header, value] of Object.entries(securityHeaders)) {
      if (response.headers.get(header) !== value)
        wrong.push(`/${file} ${header}: ${response.headers.get(header)}`);
    }
  }
  check(`${name} tells browsers to ask again for every file: ${said.join(", ")}`,
        said.every((line) => / no-cache$/.test(line)), said.join(", "));
  check(`${name} sends each of them with ${Object.keys(securityHeaders).join(", ")}, as web/headers.txt has them`,
        wrong.length === 0, wrong.join("; ").slice(0, 1500));
}

// A first visit in a new profile, then a visit from the kept copy; what the
// server sent for each, and how the page had the program. With `without`,
// the browser lacks those (run before the page's scripts), and only the
// first visit is made.
async function visits(name, proxy, without = null) {
  setUp(site, proxy.url, shots);
  const browser = await launchChromium(puppeteer);
  const result = { name };
  try {
    const tab = await browser.newPage();
    await tab.setViewport({ width: 1366, height: 768 });
    if (without)
      await tab.evaluateOnNewDocument(without);
    const program = [];
    tab.on("response", (response) => {
      if (/tervalo\.wasm/.test(response.url()))
        program.push(`${response.request().method()} ${new URL(response.url()).pathname} ${response.status()} `
                      + (response.headers()["content-encoding"] || "as it is"));
    });
    const p = new Page(tab, name);
    await p.open();
    result.started = await tab.evaluate(() => !!document.body.dataset.started);
    if (without) {
      await sleep(3000);
      result.first = proxy.sent;
      result.program = program.join(", ");
      const [read] = await p.use(byMark.D.x, byMark.D.y, name + "-D", [byMark.D.notice]);
      result.works = isNotice(read, byMark.D.notice);
      result.kept = await tab.evaluate(async () => typeof caches !== "undefined" && (await caches.keys()).length > 0);
      return result;
    }
    result.kept = await until(() => tab.evaluate(async () => {
      for (const key of await caches.keys()) {
        if (await (await caches.open(key)).match("tervalo.wasm"))
          return true;
      }
      return false;
    }), 60000);
    await sleep(500);
    result.first = proxy.sent;
    result.asked = [...proxy.asked];
    result.program = program.join(", ");
    const [read] = await p.use(byMark.D.x, byMark.D.y, name + "-D", [byMark.D.notice]);
    result.works = isNotice(read, byMark.D.notice);

    proxy.sent = 0;
    const again = await browser.newPage();
    await again.setViewport({ width: 1366, height: 768 });
    const q = new Page(again, name + "-again");
    await q.open();
    const [readAgain] = await q.use(byMark.BAC.x, byMark.BAC.y, name + "-again-BAC", [byMark.BAC.notice]);
    result.worksAgain = isNotice(readAgain, byMark.BAC.notice);
    result.again = proxy.sent;
  } finally {
    await browser.close();
  }
  return result;
}

const mb = (bytes) => (bytes / 1e6).toFixed(2) + " MB";
// Every file of the site but the program and the compressed copies, as
// they are: what a plain server sends of them at the most.
const others = fs.readdirSync(site).filter((f) => !/^tervalo\.wasm/.test(f) && !/\.(gz|br)$/.test(f))
  .reduce((sum, f) => sum + size(f), 0);
// The same over a server that sends the brotli copies: each file's copy,
// where it has one (every text file does).
const brotliOthers = fs.readdirSync(site).filter((f) => !/^tervalo\.wasm/.test(f) && !/\.(gz|br)$/.test(f))
  .reduce((sum, f) => sum + size(fs.existsSync(path.join(site, f + ".br")) ? f + ".br" : f), 0);
const servers = [];
try {
  // Python's server, as docs/web.md has a teacher try the site.
  const plainPort = await freePort();
  servers.push(await started("python3", ["-m", "http.server", "--bind", "127.0.0.1", "--directory", site,
                                         String(plainPort)], plainPort));
  const plain = await visits("python-http-server", await counted(plainPort));
  console.log(`python3 -m http.server: first visit ${mb(plain.first)}, from the kept copy ${mb(plain.again)}; `
              + `the program: ${plain.program}`);
  check("over a plain server the page starts, and the site is kept", plain.started && plain.kept);
  check("and asks for the gzip copy of the program, never the program as it is",
        /GET \/tervalo\.wasm\.gz 200/.test(plain.program) && !/GET \/tervalo\.wasm 200/.test(plain.program),
        plain.program);
  check(`a first visit, kept copy included, sends at most the gzip copy (${mb(size("tervalo.wasm.gz"))}) and the `
        + `other files as they are (${mb(others)}): ${mb(plain.first)}`,
        plain.first <= size("tervalo.wasm.gz") + others + slack, plain.first);
  check("its marks work", plain.works);
  check(`from the kept copy the program starts and works, ${mb(plain.again)} sent`,
        plain.worksAgain && plain.again < slack, plain.again);

  // Over the same server, in browsers older than the page's tools: each
  // taken away before the page's scripts run. (What the service worker
  // keeps is fetched with the browser's own.)
  const older = [
    ["no-decompressionstream", () => { delete window.DecompressionStream; }],
    ["no-transformstream", () => { delete window.TransformStream; delete ReadableStream.prototype.pipeThrough; }],
    ["no-service-worker", () => { delete Navigator.prototype.serviceWorker; }],
  ];
  for (const [name, without] of older) {
    const visit = await visits(name, await counted(plainPort), without);
    console.log(`${name}: ${mb(visit.first)}; the program: ${visit.program}`);
    const gz = /GET \/tervalo\.wasm\.gz 200/.test(visit.program) && !/GET \/tervalo\.wasm 200/.test(visit.program);
    const most = size("tervalo.wasm.gz") + others;
    check(`${name}: the window starts, D's notice opens, the gzip copy comes (${visit.program}), `
          + `${mb(visit.first)} sent in all, at most the gzip copy and the other files (fflate.js among them) `
          + `as they are, ${mb(most)}` + (name === "no-service-worker" ? "; nothing kept" : ""),
          visit.started && visit.works && gz && visit.first <= most + slack
            && (name !== "no-service-worker" || !visit.kept), JSON.stringify(visit));
  }

  const nginxPort = await freePort();
  servers.push(await started("/usr/sbin/nginx", ["-c", nginxConfig(site, work, nginxPort), "-p", work], nginxPort));
  const brotli = await visits("nginx-brotli", await counted(nginxPort));
  console.log(`nginx with brotli_static: first visit ${mb(brotli.first)}, from the kept copy ${mb(brotli.again)}; `
              + `the program: ${brotli.program}`);
  check("over nginx set up as docs/web.md says, the program comes with brotli",
        /GET \/tervalo\.wasm 200 br/.test(brotli.program) && brotli.started && brotli.kept, brotli.program);
  check(`a first visit, kept copy included, sends at most the brotli copies (${mb(size("tervalo.wasm.br"))}) and `
        + `the other files: ${mb(brotli.first)}`,
        brotli.first <= size("tervalo.wasm.br") + brotliOthers + slack, brotli.first);
  check("its marks work, on a first visit and from the kept copy", brotli.works && brotli.worksAgain);
  // A class shares one line: what a pupil's first visit downloads, at most.
  const budget = 2100000;
  check(`a first visit with brotli is at most ${mb(budget)}: ${mb(brotli.first)}`, brotli.first <= budget,
        brotli.first);
  const later = ["/LICENSE.txt", "/NOTICES.txt", "/fflate.js", "/icon-512.png"];
  check(`and asks for none of the files the start does not need (${later.join(", ")}): it asked for `
        + [...new Set(brotli.asked)].join(", "), !brotli.asked.some((f) => later.includes(f)), brotli.asked.join(" "));
  await sentAsTheGuideSays("nginx", nginxPort);

  const apachePort = await freePort();
  servers.push(await started("/usr/sbin/apache2", ["-f", apacheConfig(apachePort), "-DFOREGROUND"], apachePort));
  const apache = await visits("apache-brotli", await counted(apachePort));
  console.log(`Apache with docs/web.md's .htaccess: first visit ${mb(apache.first)}, from the kept copy `
              + `${mb(apache.again)}; the program: ${apache.program}`);
  check("over Apache with docs/web.md's .htaccess, the program comes with brotli",
        /GET \/tervalo\.wasm 200 br/.test(apache.program) && apache.started && apache.kept, apache.program);
  check(`a first visit, kept copy included, sends at most the brotli copies and the other files: ${mb(apache.first)}`,
        apache.first <= size("tervalo.wasm.br") + brotliOthers + slack, apache.first);
  check("its marks work, on a first visit and from the kept copy", apache.works && apache.worksAgain);
  await sentAsTheGuideSays("Apache", apachePort);
} finally {
  for (const server of servers)
    server.kill();
  fs.rmSync(work, { recursive: true, force: true });
}
finish();
