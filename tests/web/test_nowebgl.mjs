// The site where the browser has no WebGL (switched off, as an
// administrator may, or missing), played in Debian's Chromium: the window
// and D's notice drawn as with it, to the pixel, at two sizes.
// Usage: node test_nowebgl.mjs path/to/site path/to/shots
import puppeteer from "puppeteer-core";
import { serveSite, launchChromium, shut } from "./site.mjs";
import { check, finish } from "./checks.mjs";
import { byMark, Page, run, setUp, sleep } from "./screen.mjs";
import { untilSaid } from "./reader.mjs";

const [site, shots] = process.argv.slice(2);
const server = await serveSite(site);
setUp(site, server.url, shots);

const noWebgl = ["--disable-webgl", "--disable-3d-apis"];

// Each size's start and D's notice, drawn with WebGL and without it.
async function drawings(flags, label) {
  const browser = await launchChromium(puppeteer, flags);
  const files = [];
  try {
    for (const [width, height] of [[1366, 768], [844, 390]]) {
      const tab = await browser.newPage();
      await tab.setViewport({ width, height });
      const p = new Page(tab, `${label}-${width}x${height}`);
      await p.open();
      const webgl = await tab.evaluate(() => !!document.createElement("canvas").getContext("webgl"));
      files.push({ size: `${width} x ${height}`, webgl, start: await p.shot("start") });
      await p.click(byMark.D.x, byMark.D.y);
      await untilSaid(tab, (s) => s.dialog);
      await sleep(500);
      files.at(-1).notice = await p.shot("notice-D");
      await tab.close();
    }
  } finally {
    await browser.close();
  }
  return files;
}
const withGl = await drawings([], "webgl");
const withoutGl = await drawings(noWebgl, "no-webgl");
for (const [i, gl] of withGl.entries()) {
  const none = withoutGl[i];
  const differ = (a, b) => Number(run("sh", ["-c", 'compare -metric AE "$1" "$2" null: 2>&1 || true', "-", a, b]));
  const off = [differ(gl.start, none.start), differ(gl.notice, none.notice)];
  check(`at ${gl.size} without WebGL (the browser has it: ${none.webgl}) the window and D's notice are drawn `
        + `as with it (${gl.webgl}): ${off.join(" and ")} pixels differ`,
        gl.webgl && !none.webgl && off.every((n) => n === 0), off.join(" "));
}
shut(server);
finish();
