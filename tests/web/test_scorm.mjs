// The SCORM 1.2 package in a learning platform, in Debian's Chromium:
// scorm-again's SCORM 1.2 run-time (from npm, pinned by the lock file)
// plays the platform in an outer page that opens the package's page in a
// frame, as a platform does. Every call the page makes is recorded, in
// order: LMSInitialize, the status incomplete at the start, completed once
// the notice of each of the eight uses has been seen (the empty tank's is
// not one of them), the visit's time and LMSFinish as the page goes, and
// nothing after; a platform whose API lacks LMSFinish. Then the package's
// page with no platform around, and its manifest against the schemas it
// carries (xmllint).
// Usage: node test_scorm.mjs path/to/tervalo-<version>-scorm12.zip path/to/shots
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { execFileSync, spawnSync } from "node:child_process";
import puppeteer from "puppeteer-core";
import { serveSite, launchChromium, consoleErrors, policyKept, shut } from "./site.mjs";
import { check, finish } from "./checks.mjs";
import { byMark, framePoint, setUp, sleep, table, tank } from "./screen.mjs";
import { untilSaid } from "./reader.mjs";

const [zip, shots] = process.argv.slice(2);
const root = fs.mkdtempSync(path.join(os.tmpdir(), "tervalo-scorm-"));
const unpacked = path.join(root, "paquete");
execFileSync("unzip", ["-q", zip, "-d", unpacked]);

// The platform: its run-time's API on the outer page, where the package's
// page looks for it, each call recorded before the run-time takes it.
fs.copyFileSync(new URL("node_modules/scorm-again/dist/scorm12.js", import.meta.url), path.join(root, "scorm12.js"));
fs.writeFileSync(path.join(root, "plataforma.html"), `<!DOCTYPE html>
<html lang="es"><head><meta charset="utf-8"><title>Plataforma</title><link rel="icon" href="data:,">
<script src="scorm12.js"></script>
<script>
  const platform = new Scorm12API({});
  const calls = [];
  const answers = [];
  window.API = {};
  for (const name of ["LMSInitialize", "LMSFinish", "LMSGetValue", "LMSSetValue", "LMSCommit",
                      "LMSGetLastError", "LMSGetErrorString", "LMSGetDiagnostic"])
    window.API[name] = (...args) => {
      calls.push([name, ...args.map(String)]);
      const answer = platform[name](...args);
      answers.push(String(answer));
      return answer;
    };
  // A pupil who finished on an earlier visit.
  if (location.hash === "#hecho")
    platform.cmi.core.lesson_status = "completed";
  // A platform whose API has no LMSFinish.
  if (location.hash === "#sinfin")
    delete window.API.LMSFinish;
  window.platform = platform;
  window.calls = calls;
  window.answers = answers;
</script></head><body>
<iframe src="paquete/index.html" title="Tervalo" width="1108" height="829" style="border: 0"></iframe>
</body></html>`);
// The platform's own page and script go without the package's policy.
const server = await serveSite(root, 0, { plain: ["plataforma.html", "scorm12.js"] });
setUp(unpacked, server.url, shots);

const browser = await launchChromium(puppeteer);
const errors = consoleErrors(browser);
try {
  const tab = await browser.newPage();
  await tab.setViewport({ width: 1200, height: 900 });
  const loaded = Date.now();
  await tab.goto(server.url + "plataforma.html");
  const frameElement = await tab.waitForSelector("iframe");
  const frame = await frameElement.contentFrame();
  const started = await frame.waitForSelector("body[data-started]", { timeout: 60000 }).then(() => true, () => false);
  check("the package's page starts the window in the platform's frame", started);
  await sleep(1000);
  const calls = () => tab.evaluate(() => window.calls.map((c) => c.join(" ")));
  const status = () => tab.evaluate(() => window.platform.cmi.core.lesson_status);
  const atStart = await calls();
  check(`it finds the platform's API, starts and says it is incomplete (${atStart.join("; ")})`,
        atStart.join("; ") === "LMSInitialize ; LMSGetValue cmi.core.lesson_status; "
                                + "LMSSetValue cmi.core.lesson_status incomplete; LMSCommit " && await status() === "incomplete",
        await status());

  // A mark clicked, its notice read, closed with Enter; the tank's notice,
  // where it follows, closed too.
  const at = framePoint(frameElement, frame);
  const use = async (mark) => {
    await tab.mouse.click(...await at(byMark[mark].x, byMark[mark].y));
    const open = await untilSaid(frame, (s) => s.dialog && s.dialog.text === byMark[mark].notice);
    const seen = !!(open.dialog && open.dialog.text === byMark[mark].notice);
    const whileOpen = await status();
    await tab.keyboard.press("Enter");
    const next = await untilSaid(frame, (s) => !s.dialog || s.dialog.text === tank);
    if (next.dialog) {
      await tab.keyboard.press("Enter");
      await untilSaid(frame, (s) => !s.dialog);
    }
    return { seen, whileOpen, tankFollowed: !!next.dialog };
  };
  // The car twice first: past the tank, every use's notice is followed by
  // the tank's, which is no use of its own.
  const firsts = ["A", "A", ...table.uses.map((u) => u.mark).filter((m) => m !== "A" && m !== "LA")];
  const done = [];
  for (const mark of firsts)
    done.push([mark, await use(mark)]);
  check(`seven uses seen (${firsts.join(", ")}), the tank's notice after the second A and each after it: still incomplete`,
        done.every(([, d]) => d.seen) && done.slice(1).every(([, d]) => d.tankFollowed) && await status() === "incomplete",
        JSON.stringify(done));
  // The eighth with the keyboard alone: Tab from Reiniciar along the legend
  // to LA, and Space.
  const focused = () => frame.evaluate(() => (document.activeElement.textContent || "").trim());
  const toLA = table.legend.indexOf("LA") + 1;
  for (let i = 0; i < toLA; i++) {
    const before = await focused();
    await tab.keyboard.press("Tab");
    for (const end = Date.now() + 5000; Date.now() < end && (await focused()) === before;)
      await sleep(50);
  }
  const onLA = await focused();
  await tab.keyboard.press("Space");
  const laOpen = await untilSaid(frame, (s) => s.dialog && s.dialog.text === byMark.LA.notice);
  const last = { seen: !!laOpen.dialog && laOpen.dialog.text === byMark.LA.notice, whileOpen: await status() };
  check(`the eighth, LA, by Tab (to ${onLA}) and Space: completed as soon as its notice is seen`,
        onLA === table.uses.find((u) => u.mark === "LA").name && last.seen && last.whileOpen === "completed",
        JSON.stringify(last));
  await tab.keyboard.press("Enter");
  const laNext = await untilSaid(frame, (s) => !s.dialog || s.dialog.text === tank);
  if (laNext.dialog) {
    await tab.keyboard.press("Enter");
    await untilSaid(frame, (s) => !s.dialog);
  }
  await tab.screenshot({ path: `${shots}/scorm-platform.png` });
  const afterEight = (await calls()).slice(atStart.length);
  check(`completed said once, with a commit (${afterEight.join("; ")})`,
        afterEight.join("; ") === "LMSSetValue cmi.core.lesson_status completed; LMSCommit ");
  const again = await use("D");
  check("a use seen again says nothing more", again.seen && (await calls()).length === atStart.length + 2);
  await policyKept(frame, server, errors, check, "the package's page in the platform's frame, its policy sent");

  // The pupil leaves: the platform takes the frame away.
  const visit = Date.now() - loaded;
  await tab.evaluate(() => {
    document.querySelector("iframe").src = "about:blank";
  });
  await sleep(1500);
  const all = await calls();
  const [, spent] = all.at(-2).match(/^LMSSetValue cmi\.core\.session_time (.*)$/) || [];
  check(`the visit's time, then LMSFinish as the page goes, once, the last calls (${all.slice(-2).join("; ")})`,
        spent !== undefined && all.at(-1) === "LMSFinish " && all.filter((c) => c.startsWith("LMSFinish")).length === 1
          && all.filter((c) => c.startsWith("LMSInitialize")).length === 1);
  // CMITimespan: HHHH:MM:SS.SS, two to four digits of hours, hundredths optional.
  const parts = /^(\d{2,4}):([0-5]\d):([0-5]\d)(\.\d{1,2})?$/.exec(spent || "");
  const seconds = parts ? Number(parts[1]) * 3600 + Number(parts[2]) * 60 + Number(parts[3] + (parts[4] || "")) : NaN;
  check(`the time in SCORM 1.2's form and as long as the visit (${spent}: ${seconds} s, the visit ${visit / 1000} s)`,
        parts && seconds > 0 && seconds <= visit / 1000 + 1 && seconds >= visit / 1000 - 60);
  const answers = await tab.evaluate(() => window.answers.slice(-2));
  check(`the platform takes the time and the finish (answers ${answers.join(", ")}) and keeps it as completed`,
        answers.join() === "true,true" && await status() === "completed");

  // A platform that has no LMSFinish: the page goes without an error.
  const bare = await browser.newPage();
  const bareErrors = [];
  bare.on("pageerror", (e) => bareErrors.push(String(e)));
  bare.on("console", (m) => m.type() === "error" && bareErrors.push(m.text()));
  await bare.goto(server.url + "plataforma.html#sinfin");
  const bareFrame = await (await bare.waitForSelector("iframe")).contentFrame();
  await bareFrame.waitForSelector("body[data-started]", { timeout: 60000 });
  await bare.evaluate(() => {
    document.querySelector("iframe").src = "about:blank";
  });
  await sleep(1500);
  const bareCalls = await bare.evaluate(() => window.calls.map((c) => c.join(" ")));
  check(`with no LMSFinish the page still gives its time and goes with no error (${bareErrors.join("; ")})`,
        bareErrors.length === 0 && /^LMSSetValue cmi\.core\.session_time /.test(bareCalls.at(-1)), bareCalls.join("; "));
  await bare.close();

  // A pupil who finished before and comes back stays finished.
  const back = await browser.newPage();
  await back.goto(server.url + "plataforma.html#hecho");
  const backFrame = await (await back.waitForSelector("iframe")).contentFrame();
  await backFrame.waitForSelector("body[data-started]", { timeout: 60000 });
  await sleep(1000);
  const backCalls = await back.evaluate(() => window.calls.map((c) => c.join(" ")));
  check(`a pupil who finished on an earlier visit is not made incomplete again (${backCalls.join("; ")})`,
        backCalls.join("; ") === "LMSInitialize ; LMSGetValue cmi.core.lesson_status"
          && await back.evaluate(() => window.platform.cmi.core.lesson_status) === "completed");
  await back.close();

  // No platform around: the package's page runs as the site does, and says
  // nothing, keeps nothing.
  const alone = await browser.newPage();
  const warnings = [];
  alone.on("console", (m) => {
    if (m.type() === "warn" || m.type() === "error")
      warnings.push(m.text());
  });
  alone.on("pageerror", (e) => warnings.push(String(e)));
  await alone.setViewport({ width: 1200, height: 900 });
  await alone.goto(server.url + "paquete/index.html");
  const aloneStarted = await alone.waitForSelector("body[data-started]", { timeout: 60000 }).then(() => true, () => false);
  await sleep(1500);
  const workers = await alone.evaluate(async () => (await navigator.serviceWorker.getRegistrations()).length);
  check(`with no platform it starts as the site does, with no service worker and nothing said (${warnings.join("; ")})`,
        aloneStarted && workers === 0 && warnings.length === 0);
  const [x, y] = [byMark.D.x, byMark.D.y];
  const box = await alone.evaluate(() => {
    const r = Element.prototype.getBoundingClientRect.call(document.getElementById("lienzo"));
    return { x: r.x, y: r.y, scale: r.width / Number(document.getElementById("lienzo").dataset.width) };
  });
  await alone.mouse.click(box.x + x * box.scale, box.y + y * box.scale);
  const openAlone = await untilSaid(alone, (s) => s.dialog);
  check("and a click on D opens its notice", openAlone.dialog && openAlone.dialog.text === byMark.D.notice);
} finally {
  await browser.close();
  shut(server);
}

// The manifest: against the schemas the package carries, all three at once;
// a manifest with a wrong SCORM type fails, so the schemas are read.
const manifest = fs.readFileSync(path.join(unpacked, "imsmanifest.xml"), "utf8");
fs.writeFileSync(path.join(root, "all.xsd"), `<?xml version="1.0"?>
<xsd:schema xmlns:xsd="http://www.w3.org/2001/XMLSchema">
  <xsd:import namespace="http://www.imsproject.org/xsd/imscp_rootv1p1p2" schemaLocation="paquete/imscp_rootv1p1p2.xsd"/>
  <xsd:import namespace="http://www.imsglobal.org/xsd/imsmd_rootv1p2p1" schemaLocation="paquete/imsmd_rootv1p2p1.xsd"/>
  <xsd:import namespace="http://www.adlnet.org/xsd/adlcp_rootv1p2" schemaLocation="paquete/adlcp_rootv1p2.xsd"/>
</xsd:schema>`);
const validate = (file) => spawnSync("xmllint", ["--noout", "--schema", path.join(root, "all.xsd"), file], { encoding: "utf8" });
const good = validate(path.join(unpacked, "imsmanifest.xml"));
fs.writeFileSync(path.join(root, "wrong.xml"), manifest.replace('adlcp:scormtype="sco"', 'adlcp:scormtype="lección"'));
const wrong = validate(path.join(root, "wrong.xml"));
check("imsmanifest.xml is valid against the SCORM 1.2 schemas it carries (and a wrong one is not)",
      good.status === 0 && /validates/.test(good.stderr) && wrong.status !== 0, good.stderr + wrong.stderr);
// It launches the page, lists every file of the package but the schemas,
// and names no file the package lacks.
const listed = [...manifest.matchAll(/<file href="([^"]+)"\/>/g)].map((m) => m[1]).sort();
const files = fs.readdirSync(unpacked).filter((f) => !f.endsWith(".xsd") && f !== "imsmanifest.xml").sort();
const launch = manifest.match(/adlcp:scormtype="sco" href="([^"]+)"/);
check(`it launches index.html and lists the package's ${files.length} files, no more (no service worker among them)`,
      launch && launch[1] === "index.html" && listed.join() === files.join() && !files.includes("sw.js"),
      listed.join());
// What docs/web.md tells a platform's administrator to allow for the upload.
const guide = fs.readFileSync(new URL("../../docs/web.md", import.meta.url), "utf8");
const [, limit] = guide.match(/needs the limit raised to at least (\d+) MB/) || [];
const size = fs.statSync(zip).size;
check(`docs/web.md's upload limit for administrators (${limit} MB) takes the package (${size} B)`,
      limit && size <= Number(limit) * 1000 * 1000);
fs.rmSync(root, { recursive: true, force: true });
finish();
