// The site against the browsers it promises to work in (floor, below), as
// MDN's browser-compat-data knows them: every script the site loads (the
// page's, its service worker, fflate.js and Qt's glue) read by ESLint with
// eslint-plugin-compat, at the language level each may use; the page's CSS
// properties looked up in the data itself; and the program's WebAssembly
// validated by wabt with only the features those browsers all have.
// Usage: node compat.mjs path/to/site
import fs from "node:fs";
import path from "node:path";
import { createRequire } from "node:module";
import { execFileSync } from "node:child_process";
import { ESLint } from "eslint";
import compat from "eslint-plugin-compat";
import { check, finish } from "./checks.mjs";

const site = path.resolve(process.argv[2]);
const require = createRequire(import.meta.url);
const bcd = require("@mdn/browser-compat-data");

// Chrome, ChromeOS and Android's WebView from 87, Firefox from 91 (ESR),
// Safari from 15, on Macs, iPhones and iPads.
const floor = { chrome: 87, chrome_android: 87, webview_android: 87, firefox: 91, firefox_android: 91,
                safari: 15, safari_ios: 15 };
const browserslist = ["chrome >= 87", "and_chr >= 87", "android >= 87", "firefox >= 91", "and_ff >= 91",
                      "safari >= 15", "ios_saf >= 15"];

// What the scripts use only once they have checked the browser has it, or
// where they give the browser a way round it: what the rule reports of
// these is no fault.
const checkedFirst = [
  "DecompressionStream", // fflate.js where it is missing (tervalo-fetch.js)
  "WebAssembly.compileStreaming", // compiled from the whole file where missing
  "WebAssembly.instantiateStreaming", // Qt's glue: the same
  "navigator.serviceWorker", // the site is then not kept
  "HTMLElement.inert", // tervalo-inert.js does its work where missing
  "document.fullscreenEnabled", // Qt's glue: Safari's own name where missing
  // Qt's glue, in emscripten's full screen and pointer lock code, which the
  // page never asks for: each with the prefixed names beside it.
  "document.fullscreenElement",
  "document.exitFullscreen",
  "document.pointerLockElement",
  "navigator.userActivation", // Qt's glue: asked for first, else the event handler's own word
];

// Scripts: the page's are plain ES2018, so that an older browser reads them
// and can say it is too old; the glue may use what the floor has (ES2021).
const scripts = fs.readdirSync(site).filter((f) => f.endsWith(".js")).sort();
const level = (file) => (file === "tervalo.js" ? 2021 : 2018);
const problems = [];
for (const ecmaVersion of [2018, 2021]) {
  const files = scripts.filter((f) => level(f) === ecmaVersion);
  const eslint = new ESLint({
    cwd: site,
    overrideConfigFile: true,
    overrideConfig: [{
      files: ["**/*.js"],
      languageOptions: { ecmaVersion, sourceType: "script" },
      plugins: { compat },
      rules: { "compat/compat": "error" },
      settings: { browsers: browserslist, polyfills: checkedFirst },
    }],
  });
  for (const result of await eslint.lintFiles(files)) {
    for (const m of result.messages)
      problems.push(`${path.basename(result.filePath)}:${m.line}: ${m.message}`);
  }
  console.log(`ES${ecmaVersion}: ${files.join(", ")}`);
}
check(`every script of the site (${scripts.length}) parses, and uses only what ${browserslist.join(", ")} have`,
      problems.length === 0, problems.slice(0, 20).join("; "));

// The page's CSS: each property, in the floor's browsers (a property they
// have only in part counts: outline, say, which before Chrome 94 and
// Safari 16.4 did not follow rounded corners).
const sheets = fs.readdirSync(site).filter((f) => f.endsWith(".css")).sort();
const css = sheets.map((f) => fs.readFileSync(path.join(site, f), "utf8")).join("\n").replace(/\/\*[\s\S]*?\*\//g, "");
const properties = [...new Set([...css.matchAll(/([a-z-]+)\s*:/g)].map((m) => m[1]))]
  .filter((p) => bcd.css.properties[p]);
const version = (support) => Math.min(...[support].flat()
  .filter((s) => !s.prefix && !s.alternative_name && !s.flags && s.version_added && s.version_added !== "preview")
  .map((s) => Number(String(s.version_added).replace("≤", ""))));
const late = [];
for (const property of properties) {
  const support = bcd.css.properties[property].__compat.support;
  for (const [browser, at] of Object.entries(floor)) {
    if (version(support[browser]) > at)
      late.push(`${property} in ${browser} ${at} (from ${JSON.stringify(support[browser].version_added)})`);
  }
}
check(`the page's CSS properties (${sheets.join(", ")}: ${properties.length}: ${properties.join(", ")}) are all in the floor's browsers`,
      properties.length > 10 && late.length === 0, late.join("; "));

// The program: wabt validates it with the floor's features only (no SIMD,
// which Safari has from 16.4; no reference types, Chrome from 96; no
// threads, exceptions, tail calls or 64-bit memory), and reads its memory.
const wasm = path.join(site, "tervalo.wasm");
const validate = (flags) => {
  try {
    execFileSync("wasm-validate", [...flags, wasm], { stdio: ["ignore", "ignore", "pipe"] });
    return true;
  } catch {
    return false;
  }
};
check("tervalo.wasm uses only the WebAssembly features of the floor's browsers",
      validate(["--disable-simd", "--disable-reference-types"]));
check("in fact only the first version's, with sign extension and mutable globals",
      validate(["--disable-simd", "--disable-reference-types", "--disable-saturating-float-to-int",
                "--disable-bulk-memory", "--disable-multi-value"]));
const memory = execFileSync("wasm-objdump", ["-j", "Memory", "-x", wasm], { encoding: "utf8" });
const pages = memory.match(/initial=(\d+) max=(\d+)/);
const mib = (p) => (Number(p) * 65536) / 1048576;
check(`its memory: ${pages && mib(pages[1])} MiB at first, at most ${pages && mib(pages[2])} MiB (1 GiB)`,
      pages && mib(pages[2]) === 1024, memory.trim());
finish();
