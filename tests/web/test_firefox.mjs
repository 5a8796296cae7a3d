// The site in Debian's Firefox ESR, the other browser schools install, in an
// X server of its own, with WebGL and without: it starts, fitted to a
// Chromebook's 1366 x 768, with its pictures; a click on a mark opens its
// notice, Enter closes it, and the total follows; Reiniciar brings it back;
// the site's policy refuses nothing.
// Usage (DISPLAY set): node test_firefox.mjs path/to/site path/to/shots
import puppeteer from "puppeteer-core";
import { serveSite, launchFirefox, consoleErrors, policyKept, shut } from "./site.mjs";
import { check, finish } from "./checks.mjs";
import { byMark, isNotice, openPage, reset, setUp, sleep } from "./screen.mjs";

const [site, shots] = process.argv.slice(2);
const server = await serveSite(site);
setUp(site, server.url, shots);

// With WebGL, and with it switched off (as an administrator may).
for (const [label, prefs] of [["", {}], [" with WebGL off", { "webgl.disabled": true }]]) {
  const browser = await launchFirefox(puppeteer, prefs);
  const errors = consoleErrors(browser);
  try {
    check(`Firefox ESR${label}: ${await browser.version()}`, (await browser.version()).startsWith("firefox/"));
    const { tab, p, started } = await openPage(browser, "firefox" + label.replace(/ /g, "-"), 1366, 768);
    const webgl = await tab.evaluate(() => !!document.createElement("canvas").getContext("webgl"));
    check(`in Firefox${label} the program starts (WebGL: ${webgl})`, started && webgl === !label);
    if (started) {
      check("at 1366 x 768 the window is drawn whole, as large as fits, centred", await p.fitted(1366, 768));
      const drawn = await p.picturesDrawn(await p.shot("start"));
      check(`the house and the globe are drawn, each in its box (${drawn.said} off)`, drawn.ok);
      const exact = await p.picturesAsTheProgramsOwn();
      check("the site's pictures are the program's own, pixel for pixel, as Firefox decodes them: "
            + exact.map((e) => e.file).join(", "), exact.length === 2 && exact.every((e) => e.differ === 0),
            JSON.stringify(exact));
      const [read] = await p.use(byMark.D.x, byMark.D.y, "mark-D", [byMark.D.notice]);
      check(`a click on D opens its notice: ${byMark.D.notice}`, isNotice(read, byMark.D.notice), read.replace(/\s+/g, " "));
      check("Enter closes it, and the total reads 65", (await p.total()) === "65", await p.total());
      await p.click(...reset);
      await sleep(400);
      const total = await p.total();
      check("Reiniciar takes the total away again", !/\d/.test(total), total);
      await policyKept(tab, server, errors, check, `Firefox${label}, served with the site's policy`);
    }
  } finally {
    await browser.close();
  }
}
shut(server);
finish();
