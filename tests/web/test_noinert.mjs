// The site in a browser without `inert` (Chrome before 102, Firefox before
// 112, Safari before 15.5), played in Debian's Chromium: Qt's elements
// still out of the keyboard's path and the accessibility tree.
// Usage: node test_noinert.mjs path/to/site path/to/shots
import puppeteer from "puppeteer-core";
import { serveSite, launchChromium, shut } from "./site.mjs";
import { check, finish } from "./checks.mjs";
import { byMark, Page, setUp, sleep } from "./screen.mjs";
import { names, notice, tree, untilSaid } from "./reader.mjs";

const [site, shots] = process.argv.slice(2);
const server = await serveSite(site);
setUp(site, server.url, shots);

// As a browser before it has it: the property gone, and the attribute
// taken off wherever it is set, so that it does nothing.
function withoutInert() {
  delete HTMLElement.prototype.inert;
  new MutationObserver((changes) => {
    for (const change of changes) {
      for (const node of [change.target, ...change.addedNodes]) {
        if (node.nodeType === Node.ELEMENT_NODE) {
          if (node.hasAttribute("inert"))
            node.removeAttribute("inert");
          node.querySelectorAll("[inert]").forEach((e) => e.removeAttribute("inert"));
        }
      }
    }
  }).observe(document, { subtree: true, childList: true, attributes: true, attributeFilter: ["inert"] });
}
{
  const browser = await launchChromium(puppeteer, ["--force-renderer-accessibility"]);
  try {
    const tab = await browser.newPage();
    await tab.evaluateOnNewDocument(withoutInert);
    await tab.setViewport({ width: 1366, height: 768 });
    const p = new Page(tab, "no-inert");
    await p.open();
    // Where the page's focus is: an element of the layer by its whole name,
    // or one of Qt's.
    const focused = () => tab.evaluate(() => {
      const active = document.activeElement;
      const screen = document.getElementById("lienzo");
      const inside = screen.contains(active);
      const inner = inside && active.shadowRoot ? active.shadowRoot.activeElement : null;
      return inside ? "Qt's " + (inner ? inner.localName + " " + inner.textContent : active.localName)
        : (active.textContent || active.getAttribute("aria-label") || active.localName).trim();
    });
    // Where Tab takes the page's focus, press by press. The page's focus
    // follows the program's a moment after each key (later still on a slow
    // machine): each stop is read once it has moved on, or, where it is to
    // stay (moves false), once it has stayed put for a while.
    // How long the slowest stop took to come, in ms, is said too.
    let slowest = 0;
    const tabs = async (times, { moves = true } = {}) => {
      const stops = [];
      for (let i = 0; i < times; i++) {
        const before = await focused();
        const pressed = Date.now();
        await tab.keyboard.press("Tab");
        let now = await focused();
        for (const end = pressed + (moves ? 5000 : 600); Date.now() < end && (!moves || now === before);) {
          await sleep(50);
          now = await focused();
        }
        if (moves)
          slowest = Math.max(slowest, Date.now() - pressed);
        stops.push(now);
      }
      return stops;
    };
    const native = await tab.evaluate(() => "inert" in HTMLElement.prototype);
    const stops = await tabs(20);
    check(`without inert (the browser has it: ${native}), Tab never takes the focus into Qt's elements: `
          + [...new Set(stops)].join(", "), !native && !stops.some((s) => s.startsWith("Qt's")), stops.join(", "));
    const nodes = await tree(tab);
    const theirs = nodes.filter((n) => /screen reader|canvas/i.test(n.name) || n.role === "Canvas");
    check("and the accessibility tree has nothing of Qt's", nodes.length > 5 && theirs.length === 0,
          JSON.stringify(theirs.slice(0, 3)));
    // A notice open: the window's elements are out of reach.
    await p.click(byMark.D.x, byMark.D.y);
    const open = await untilSaid(tab, (s) => s.dialog);
    const inNotice = await tabs(6, { moves: false });
    const shownNodes = (await tree(tab)).filter((n) => n.role === "button").map((n) => n.name);
    check(`with a notice open, Tab stays on its button (${[...new Set(inNotice)].join(", ")}), and the tree has `
          + `only that button (${shownNodes.join(", ")})`,
          open.dialog && open.dialog.text === notice("D") && inNotice.every((s) => s === "OK")
            && shownNodes.length === 1 && shownNodes[0] === "OK", JSON.stringify([inNotice, shownNodes]));
    await tab.keyboard.press("Enter");
    await untilSaid(tab, (s) => !s.dialog);
    // The keyboard back in the window, as the page has it, before the walk.
    const ours = [...Object.values(names), "Reiniciar"];
    for (const end = Date.now() + 5000; Date.now() < end && !ours.includes(await focused());)
      await sleep(50);
    const after = await tabs(3);
    console.log(`without inert, the page's focus came at the latest ${slowest} ms after its Tab`);
    check(`once it is closed, Tab reaches the window's elements again, one after another (${after.join(", ")})`,
          after.every((s) => ours.includes(s)) && new Set(after).size === 3, after.join(", "));
  } finally {
    await browser.close();
  }
}
shut(server);
finish();
