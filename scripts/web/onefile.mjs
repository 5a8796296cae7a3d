// Writes the whole web version as one HTML file, for a disk, a USB stick, a
// shared folder or a downloads folder: opened with a double-click, it needs
// no server and no network. From the site as scripts/web/site.sh laid it
// out: its page with every script in it (the page's, Qt's glue, the
// inflater), and what the page would fetch carried in it as base64 (the
// program's gzip copy, unpacked as it is read; the pictures). No manifest
// and no service worker: a file keeps nothing.
// Usage: node scripts/web/onefile.mjs SITE OUT.html
import crypto from "node:crypto";
import fs from "node:fs";
import path from "node:path";

const [site, out] = process.argv.slice(2);
const read = (file) => fs.readFileSync(path.join(site, file));
let page = read("index.html").toString("utf8");

// A script's text inside the page: nothing in it may close its element.
// Each is allowed by the page's policy by its hash (below).
const hashes = { script: [], style: [] };
const hashed = (kind, text) => {
  hashes[kind].push(`'sha256-${crypto.createHash("sha256").update(text, "utf8").digest("base64")}'`);
  return `<${kind}>${text}</${kind}>`;
};
const inline = (file) => hashed("script", read(file).toString("utf8").replaceAll("</script", "<\\/script"));
const base64 = (file) => read(file).toString("base64");

// What the page fetches, carried: by the name it would fetch it by.
const pictures = page.match(/data-pictures="([^"]*)"/)[1].split(" ").filter(Boolean);
const carried = { "tervalo.wasm.gz": base64("tervalo.wasm.gz") };
for (const picture of pictures)
  carried[picture] = base64(picture);
const icon = `data:image/png;base64,${base64("icon-192.png")}`;

const replace = (from, to) => {
  if (!page.includes(from))
    throw new Error(`onefile.mjs: the page has no ${from}`);
  page = page.replace(from, () => to);
};
replace('<link rel="manifest" href="manifest.webmanifest">\n', "");
replace('<link rel="stylesheet" href="tervalo.css">', hashed("style", read("tervalo.css").toString("utf8")));
replace('<link rel="icon" href="icon-192.png">', `<link rel="icon" href="${icon}">`);
replace('<link rel="apple-touch-icon" href="icon-192.png">', `<link rel="apple-touch-icon" href="${icon}">`);
// The carried files and the scripts the page would load as it starts (the
// inflater, Qt's glue) before the page's own, each in its place.
replace('<script src="tervalo-inert.js"></script>',
        hashed("script", `self.tervalo = { carried: ${JSON.stringify({ files: carried, scripts: ["fflate.js", "tervalo.js"] })} };`)
        + `\n${inline("fflate.js")}\n${inline("tervalo.js")}\n${inline("tervalo-inert.js")}`);
for (const file of ["tervalo-fetch.js", "tervalo-layer.js", "tervalo-page.js"])
  replace(`<script src="${file}"></script>`, inline(file));

// The site's own policy (web/headers.txt), carried by the page as a <meta>,
// its inline scripts and style allowed by their hashes: a file has no
// server to send it. (A <meta> policy cannot say who may frame the page.)
const policy = fs.readFileSync(new URL("../../web/headers.txt", import.meta.url), "utf8")
  .match(/^Content-Security-Policy: (.*)$/m)[1]
  .replace("script-src 'self'", `script-src 'self' ${hashes.script.join(" ")}`)
  .replace("style-src 'self'", `style-src 'self' ${hashes.style.join(" ")}`);
if (!policy.includes(hashes.script[0]) || !policy.includes(hashes.style[0]))
  throw new Error("onefile.mjs: the policy has no script-src 'self' or style-src 'self' to add the page's own to");
replace('<meta charset="utf-8">\n', `<meta charset="utf-8">\n<meta http-equiv="Content-Security-Policy" content="${policy}">\n`);
fs.writeFileSync(out, page);
