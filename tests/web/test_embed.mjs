// The site inside a school's page or learning platform: docs/web.md's
// <iframe> line pasted into an outer page of another origin, in Debian's
// Chromium. The window starts in the frame; a click reaches a mark and its
// notice opens and closes; the keyboard comes in from the outer page, walks
// the marks, presses one, and goes on out past the frame, both ways; the
// site's policy refuses nothing in the frame.
// Usage: node test_embed.mjs path/to/site path/to/shots
import fs from "node:fs";
import http from "node:http";
import puppeteer from "puppeteer-core";
import { serveSite, launchChromium, consoleErrors, policyKept, shut } from "./site.mjs";
import { check, finish } from "./checks.mjs";
import { byMark, framePoint, setUp, sleep } from "./screen.mjs";
import { names, notice, tabOrder, untilSaid } from "./reader.mjs";

const [site, shots] = process.argv.slice(2);
const server = await serveSite(site);
setUp(site, server.url, shots);

// The line docs/web.md gives, with the site's address in its place.
const guide = fs.readFileSync(new URL("../../docs/web.md", import.meta.url), "utf8");
const line = guide.match(/```html\n([\s\S]*?)\n\s*```/)[1].trim()
  .replace(/src="[^"]*"/, `src="${server.url}"`);
// The outer page, on another origin (localhost, against 127.0.0.1).
const outer = http.createServer((request, response) => {
  response.writeHead(200, { "Content-Type": "text/html; charset=utf-8" });
  response.end(`<!DOCTYPE html><html lang="es"><head><title>Escuela</title></head><body>
<p>Antes de Tervalo <button id="antes">Antes</button></p>
${line}
<p><button id="despues">Después</button></p>
</body></html>`);
});
await new Promise((resolve) => outer.listen(0, "127.0.0.1", resolve));
const outerUrl = `http://localhost:${outer.address().port}/`;

const browser = await launchChromium(puppeteer);
const errors = consoleErrors(browser);
try {
  const tab = await browser.newPage();
  await tab.setViewport({ width: 1366, height: 1000 });
  await tab.goto(outerUrl);
  const frameElement = await tab.waitForSelector("iframe");
  const frame = await frameElement.contentFrame();
  const started = await frame.waitForSelector("body[data-started]", { timeout: 60000 }).then(() => true, () => false);
  check(`docs/web.md's frame (${line}) starts the window inside ${outerUrl}`, started);
  await sleep(1500);

  const at = framePoint(frameElement, frame);
  await tab.mouse.click(...await at(byMark.D.x, byMark.D.y));
  const open = await untilSaid(frame, (s) => s.dialog);
  await tab.screenshot({ path: `${shots}/embed-01-D.png` });
  check("a click on D in the frame opens D's notice", open.dialog && open.dialog.text === notice("D"),
        JSON.stringify(open.dialog));
  await tab.keyboard.press("Enter");
  const closed = await untilSaid(frame, (s) => !s.dialog);
  check("Enter closes it", !!open.dialog && !closed.dialog);

  // The keyboard, from the outer page's button before the frame.
  const where = () => tab.evaluate(() => document.activeElement.localName === "iframe" ? "frame"
    : document.activeElement.id || document.activeElement.localName);
  const inFrame = () => frame.evaluate(() => (document.activeElement.textContent || "").trim());
  // The outer page's control, or the frame and its element.
  const stop = async () => {
    const outside = await where();
    return outside === "frame" ? `frame ${await inFrame()}` : outside;
  };
  // The next stop, once the focus has come to it: on its way into the frame
  // it is a moment on the outer page's body, or on the frame's.
  const passing = (now) => now === "body" || now === "frame ";
  const settled = async (before) => {
    let now = before;
    for (const end = Date.now() + 5000; Date.now() < end;) {
      now = await stop();
      if (now !== before && !passing(now))
        return now;
      await sleep(50);
    }
    return now;
  };
  await tab.focus("#antes");
  const stops = [];
  let now = await stop();
  for (let i = 0; i < 14 && now !== "despues"; i++) {
    await tab.keyboard.press("Tab");
    now = await settled(now);
    stops.push(now);
  }
  // The window's round: Reiniciar, where its keyboard begins, then the
  // marks in the legend's order.
  const round = ["Reiniciar", ...tabOrder.map((m) => names[m])];
  check(`Tab comes into the frame at Reiniciar, walks the marks in the legend's order and goes on out past it (${stops.join("; ")})`,
        stops.join("; ") === [...round.map((r) => `frame ${r}`), "despues"].join("; "), stops.join("; "));
  const back = [];
  now = await stop();
  await tab.keyboard.down("Shift");
  for (let i = 0; i < 14 && now !== "antes"; i++) {
    await tab.keyboard.press("Tab");
    now = await settled(now);
    back.push(now);
  }
  await tab.keyboard.up("Shift");
  check(`and Shift+Tab comes in at the last mark and goes back through it to the outer page's button before (${back.join("; ")})`,
        back.join("; ") === [...round.toReversed().map((r) => `frame ${r}`), "antes"].join("; "), back.join("; "));

  // In again, on to the first mark, and Space; the notice keeps the
  // keyboard until it is closed.
  await tab.focus("#antes");
  await tab.keyboard.press("Tab");
  now = await settled("antes");
  await tab.keyboard.press("Tab");
  now = await settled(now);
  await tab.keyboard.press("Space");
  const pressed = await untilSaid(frame, (s) => s.dialog);
  check(`Tab into the frame, Tab to the first mark (${now}), then Space, opens its notice`,
        now === `frame ${names[tabOrder[0]]}` && pressed.dialog && pressed.dialog.text === notice(tabOrder[0]),
        JSON.stringify(pressed.dialog));
  const held = [];
  for (let i = 0; i < 3; i++) {
    if (i === 1)
      await tab.keyboard.down("Shift");
    await tab.keyboard.press("Tab");
    if (i === 1)
      await tab.keyboard.up("Shift");
    await sleep(300);
    held.push(await stop());
  }
  const still = await untilSaid(frame, (s) => s.dialog);
  check(`while it is open, Tab and Shift+Tab stay on its OK (${held.join("; ")})`,
        held.every((h) => h === "frame OK") && still.dialog, held.join("; "));
  await tab.keyboard.press("Enter");
  const after = await untilSaid(frame, (s) => !s.dialog);
  check("Enter closes it, the keyboard still in the frame", !after.dialog && (await where()) === "frame");
  await policyKept(frame, server, errors, check, "in the frame of another origin, the site's policy sent");
} finally {
  await browser.close();
  shut(outer, server);
}
finish();
