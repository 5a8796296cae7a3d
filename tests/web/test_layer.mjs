// What a screen reader and the keyboard find on the page, in Debian's
// Chromium: its accessibility tree (what Orca, ChromeVox and TalkBack read),
// each element's box against the mark drawn under it, presses made through
// the tree as a screen reader makes them, and a phone's page zoomed in and
// tapped. The keyboard alone is test_devices.mjs's.
// Usage: node test_layer.mjs path/to/site path/to/shots
import puppeteer from "puppeteer-core";
import { serveSite, launchChromium, shut } from "./site.mjs";
import { check, finish } from "./checks.mjs";
import { byMark, designed, isNotice, ocr, Page, reset, setUp, sleep, tank, uses } from "./screen.mjs";
import { boxOf, heading, litres, names, notice, press, said, tabOrder, tree, untilSaid } from "./reader.mjs";

const [site, shots] = process.argv.slice(2);
const server = await serveSite(site);
setUp(site, server.url, shots);
const buttons = (nodes) => nodes.filter((n) => n.role === "button");

// Each mark's element over the mark drawn there: the mark's letters inside
// the element's box, which is larger for a finger but keeps inside the
// house, clear of every other mark's; Reiniciar's over Reiniciar.
async function overTheirMarks(p, label) {
  const off = [];
  const { scale } = await p.canvas();
  const [hx, hy] = await p.at(488, 80);
  const house = { x: hx, y: hy, width: 608 * scale, height: 352 * scale };
  const inside = (a, b) => a.x >= b.x - 0.5 && a.y >= b.y - 0.5 && a.x + a.width <= b.x + b.width + 0.5
    && a.y + a.height <= b.y + b.height + 0.5;
  const meet = (a, b) => a.x < b.x + b.width - 0.5 && b.x < a.x + a.width - 0.5 && a.y < b.y + b.height - 0.5
    && b.y < a.y + a.height - 0.5;
  const boxes = {};
  for (const { mark: letter, x: wx, y: wy } of uses) {
    const box = boxes[letter] = await boxOf(p.page, names[letter]);
    const [x, y] = await p.at(wx, wy);
    if (!box || x < box.x || x > box.x + box.width || y < box.y || y > box.y + box.height || !inside(box, house))
      off.push(`${letter} ${JSON.stringify(box)} mark at ${x.toFixed(0)},${y.toFixed(0)}`);
  }
  for (const { mark: a } of uses) {
    for (const { mark: b } of uses) {
      if (a < b && boxes[a] && boxes[b] && meet(boxes[a], boxes[b]))
        off.push(`${a} reaches ${b}`);
    }
  }
  const resetBox = await boxOf(p.page, "Reiniciar");
  const [rx, ry] = await p.at(...reset);
  if (!resetBox || rx < resetBox.x || rx > resetBox.x + resetBox.width || ry < resetBox.y || ry > resetBox.y + resetBox.height)
    off.push("Reiniciar " + JSON.stringify(resetBox));
  check(`${label}: each mark's element lies over it, within the house, reaching no other's; Reiniciar's over it`,
        off.length === 0, off.join("; "));
  return boxes;
}

// Closes the open notice by Enter, and the tank's if it follows.
async function closeNotices(tab) {
  await tab.keyboard.press("Enter");
  await untilSaid(tab, (s) => !s.dialog);
  if ((await untilSaid(tab, (s) => s.dialog, 600)).dialog) {
    await tab.keyboard.press("Enter");
    await untilSaid(tab, (s) => !s.dialog);
  }
}

// --- The tree, at a Chromebook's size ------------------------------------------
let browser = await launchChromium(puppeteer);
try {
  const tab = await browser.newPage();
  await tab.setViewport({ width: 1366, height: 768 });
  const p = new Page(tab, "layer");
  await p.open();

  const nodes = await tree(tab);
  const expected = [...tabOrder.map((letter) => `${names[letter]} (${letter})`), `Reiniciar (${heading} nada todavía)`];
  const found = buttons(nodes).map((n) => `${n.name} (${n.description})`);
  check("the tree has the window's nine buttons, named and described as on the desktop, the marks in the legend's order",
        JSON.stringify(found) === JSON.stringify(expected), found.join(", "));
  // What a screen reader reads in turn, by the first line of each; the
  // page's own news of the start-up comes before the window.
  const sequence = nodes.filter((n) => ["StaticText", "image", "button", "heading"].includes(n.role)
                                       && n.name !== "Tervalo está listo.")
    .map((n) => n.name.split("\n")[0]).filter((name, i, all) => name !== all[i - 1]);
  const eye = ["Bienvenidxs al proyecto ''Tervalo''", "Nombre: Quiroval", "LH: Limpieza de las habitaciones", "Casa",
               ...tabOrder.map((letter) => names[letter]), heading, "nada todavía", "Reiniciar",
               "<--- Aqui puedes presionar este boton para", "Planeta de agua"];
  check("read in the order the eye reads the window: welcome, name, legend, the house and its marks, the total, "
        + "Reiniciar and its pointer, the globe", JSON.stringify(sequence) === JSON.stringify(eye), sequence.join(" | "));
  const images = nodes.filter((n) => n.role === "image").map((n) => n.name + ": " + n.description);
  check("and its two pictures, as images with their descriptions",
        images.length === 2 && /^Casa: Dibujo de una casa cortada/.test(images[0]) && /^Planeta de agua: Dos manos/.test(images[1]),
        images.join(" | "));
  const text = nodes.filter((n) => n.role === "StaticText").map((n) => n.name).join(" | ");
  check("and its texts: the welcome, the name line, the legend, the pointer to Reiniciar",
        ["Bienvenidxs al proyecto", "Nombre: Quiroval", "LH: Limpieza de las habitaciones\nL: Lavamanos",
         "Aqui puedes presionar este boton"].every((t) => text.includes(t)), text);
  check("all in one application named Tervalo Quiroval, whose keys go to the program",
        (await tree(tab, false)).some((n) => n.role === "application" && n.name === "Tervalo Quiroval"));
  check("nothing else: no canvas, no note that the page is out of a screen reader's reach, nothing of Qt's own "
        + "(its Enable Screen Reader button, a text box)",
        !nodes.some((n) => /canvas/i.test(n.role) || /lectores de pantalla|screen reader/i.test(n.name)
                          || /textbox|textfield/i.test(n.role)),
        nodes.map((n) => n.role + ":" + n.name).join(" | "));
  check("and nothing of Qt's can take the keyboard: its screen is inert, and no text box is on the page",
        await tab.evaluate(() => document.getElementById("lienzo").inert && !document.querySelector("input")));
  let now = await said(tab);
  const headings = nodes.filter((n) => n.role === "heading").map((n) => `${n.name} (${n.level})`);
  check("the total's heading is the page's one heading, of the second level", headings.join() === `${heading} (2)`,
        headings.join());
  check("the total follows its heading, the empty total in words: " + now.total,
        now.total === heading + " nada todavía", now.total);
  check("Reiniciar has the page's focus, as it has the window's keyboard", now.focus === "Reiniciar", now.focus);
  check("measuring the screen gives its size as drawn, not as the program is told",
        await tab.evaluate((width) => Math.abs(document.getElementById("lienzo").getBoundingClientRect().width
                                                - width * window.tervalo.scale) < 1, designed.width));

  await overTheirMarks(p, "at 1366 x 768");
  await tab.setViewport({ width: 844, height: 390 });
  await sleep(800);
  await overTheirMarks(p, "resized to a phone's 844 x 390");
  await tab.setViewport({ width: 1366, height: 768 });
  await sleep(800);

  // Every mark pressed through the tree: its notice as a dialog that has the
  // focus, the rest out of reach; closed by its OK, the new total spoken.
  let total = 0;
  for (const { mark: letter } of uses) {
    await press(tab, names[letter]);
    now = await untilSaid(tab, (s) => s.dialog);
    const opened = now.dialog && now.dialog.text === notice(letter) && now.inDialog && now.focus === "OK"
      && now.dialog.role === "dialog" && now.dialog.modal === "true";
    check(`a press on ${names[letter]} opens its notice as a modal dialog, its OK focused`, opened, JSON.stringify(now));
    if (letter === "D") {
      const inTree = await tree(tab, false);
      const offered = inTree.filter((n) => n.role === "button" || n.role === "image").map((n) => n.name);
      check("while it is open the tree offers only the dialog, named by the notice's title, and OK described by its text",
            offered.join() === "OK"
              && inTree.some((n) => n.role === "dialog" && n.name === "tervalo")
              && inTree.some((n) => n.role === "button" && n.name === "OK" && n.description === notice("D")),
            inTree.map((n) => n.role + ":" + n.name).join(" | "));
      const shot = await p.shot("dialog-D");
      const box = await tab.$eval("#capa [role=dialog]", (e) => { const r = e.getBoundingClientRect(); return { x: r.x, y: r.y, width: r.width, height: r.height }; });
      const read = ocr(shot, { x: Math.round(box.x), y: Math.round(box.y), width: Math.round(box.width), height: Math.round(box.height) });
      check("and the dialog lies over the notice drawn on the canvas", isNotice(read, notice("D")), read);
      // A press that reached a mark all the same (the page is inert under
      // the dialog) is refused by the program, as a click is.
      await tab.evaluate(() => document.querySelector("#ventana button").click());
      await sleep(600);
      now = await said(tab);
      check("a press on a mark under it does nothing", now.dialog && now.dialog.text === notice("D"), JSON.stringify(now));
    }
    await press(tab, "OK");
    total += litres[letter];
    now = await untilSaid(tab, (s) => !s.dialog && s.focus === "Reiniciar" && s.total === `${heading} ${total}`);
    check(`its OK closes it, the focus goes back to Reiniciar and the total says ${total}`,
          !now.dialog && now.focus === "Reiniciar" && now.total === `${heading} ${total}`, JSON.stringify(now));
  }

  // Over the tank: the car's notice, then the tank's, each a dialog.
  await press(tab, "Auto");
  now = await untilSaid(tab, (s) => s.dialog);
  check("at 591 a press on Auto opens its notice", now.dialog && now.dialog.text === notice("A"), JSON.stringify(now));
  await tab.$eval("#capa [role=dialog]", (e) => { e.dataset.car = "yes"; });
  await press(tab, "OK");
  now = await untilSaid(tab, (s) => s.dialog && s.dialog.text === tank);
  const fresh = await tab.$$eval("#capa [role=dialog]", (all) => all.length === 1 && !all[0].dataset.car);
  check("closed, the tank's notice follows as a dialog of its own, the car's gone, its OK focused",
        now.dialog && now.dialog.text === tank && now.focus === "OK" && fresh, JSON.stringify(now));
  await press(tab, "OK");
  now = await untilSaid(tab, (s) => !s.dialog && s.total === `${heading} 941`);
  check("closed, the total says 941", now.total === `${heading} 941` && now.focus === "Reiniciar", JSON.stringify(now));
  await press(tab, "Reiniciar");
  now = await untilSaid(tab, (s) => s.total === `${heading} nada todavía`);
  check("a press on Reiniciar empties the total, said in words", now.total === `${heading} nada todavía`, now.total);

  // The mouse, as voice control and switch access press too: anywhere on a
  // mark's element, at its middle and near each corner, presses that mark,
  // at three page sizes. (Where a press goes is the page's doing, whatever
  // draws the canvas: once, with WebGL.) The total is kept below the tank,
  // so that each click opens one notice.
  const mouseSizes = process.env.TERVALO_WEBGL === "off" ? [] : [[1366, 768], [714, 534], [844, 390]];
  for (const [width, height] of mouseSizes) {
    await tab.setViewport({ width, height });
    await sleep(800);
    const boxes = await overTheirMarks(p, `with the mouse at ${width} x ${height}`);
    const missed = [];
    for (const letter of tabOrder) {
      const { x, y, width: w, height: h } = boxes[letter];
      const points = { middle: [x + w / 2, y + h / 2], "top left": [x + 1.5, y + 1.5], "top right": [x + w - 1.5, y + 1.5],
                       "bottom left": [x + 1.5, y + h - 1.5], "bottom right": [x + w - 1.5, y + h - 1.5] };
      for (const [where, [px, py]] of Object.entries(points)) {
        await tab.mouse.click(px, py);
        const opened = await untilSaid(tab, (s) => s.dialog, 3000);
        if (!opened.dialog || opened.dialog.text !== notice(letter))
          missed.push(`${letter} ${where}: ${opened.dialog ? opened.dialog.text : "nothing"}`);
        if (opened.dialog) {
          await tab.keyboard.press("Enter");
          await untilSaid(tab, (s) => !s.dialog);
        }
        await press(tab, "Reiniciar");
        await untilSaid(tab, (s) => s.total === `${heading} nada todavía`);
      }
    }
    check(`with the mouse at ${width} x ${height}, a click at the middle or near a corner of each mark's element `
          + "opens that mark's notice", missed.length === 0, missed.join("; "));
  }
} finally {
  await browser.close();
}

// --- Zoomed in: Ctrl and + on a laptop, a pinch on a phone -----------------------
browser = await launchChromium(puppeteer);
try {
  // Ctrl and + at 200 %, as the browser does it: half as many CSS pixels,
  // each twice as large. The window is drawn twice as large and the page
  // scrolls to it.
  const laptop = new Page(await browser.newPage(), "ctrl-plus");
  await laptop.page.setViewport({ width: 1366, height: 768 });
  await laptop.open();
  await laptop.page.setViewport({ width: 683, height: 384, deviceScaleFactor: 2 });
  await sleep(800);
  const drawn = await laptop.canvas();
  check(`at 200 % the window is drawn twice as large as fits, on a page that scrolls (scale ${drawn.scale.toFixed(3)})`,
        Math.abs(drawn.scale - 2 * Math.min(683 / designed.width, 384 / designed.height)) < 0.01
          && await laptop.page.evaluate(() => getComputedStyle(document.getElementById("pagina")).overflow === "auto"),
        JSON.stringify(drawn));
  const car = await laptop.page.$(`::-p-aria([name="Auto"][role="button"])`);
  await car.scrollIntoView();
  await sleep(300);
  const [ax, ay] = await laptop.at(byMark.A.x, byMark.A.y);
  await laptop.page.mouse.click(ax, ay);
  let now = await untilSaid(laptop.page, (s) => s.dialog);
  check("scrolled there, a click on A opens its notice", now.dialog && now.dialog.text === notice("A"), JSON.stringify(now));
  await laptop.page.close();

  const tab = await browser.newPage();
  await tab.setViewport({ width: 390, height: 844, isMobile: true, hasTouch: true });
  const p = new Page(tab, "zoom");
  await p.open();
  const meta = await tab.$eval("meta[name=viewport]", (m) => m.content);
  check("the page lets itself be zoomed: " + meta, !/user-scalable\s*=\s*(no|0)|maximum-scale/.test(meta), meta);
  // Each mark's target on a phone, either way up; a tap on its edge opens
  // it, a tap between two marks the nearer or none.
    for (const [width, height] of [[844, 390], [390, 844]]) {
    await tab.setViewport({ width, height, isMobile: true, hasTouch: true });
    await sleep(800);
    const boxes = await overTheirMarks(p, `at ${width} x ${height}`);
    console.log(`targets at ${width} x ${height}, CSS px: `
                + tabOrder.map((letter) => `${letter} ${boxes[letter].width.toFixed(1)}x${boxes[letter].height.toFixed(1)}`)
                  .join(", "));
    const small = tabOrder.filter((letter) => boxes[letter].width < 24 || boxes[letter].height < 24);
    check(`at ${width} x ${height} every mark's target is at least 24 CSS px each way (WCAG 2.5.8)`,
          small.length === 0, small.join(", "));
    const taps = [];
    for (const letter of tabOrder) {
      const box = boxes[letter];
      const { x: wx, y: wy } = byMark[letter];
      const [mx, my] = await p.at(wx, wy);
      // Near the target's corner farthest from the letters.
      const x = mx < box.x + box.width / 2 ? box.x + box.width - 1.5 : box.x + 1.5;
      const y = my < box.y + box.height / 2 ? box.y + box.height - 1.5 : box.y + 1.5;
      await tab.touchscreen.tap(x, y);
      const opened = await untilSaid(tab, (s) => s.dialog);
      taps.push(`${letter} at ${(x - mx).toFixed(0)},${(y - my).toFixed(0)} from its middle: `
                + (opened.dialog ? (opened.dialog.text === notice(letter) ? "its notice" : opened.dialog.text) : "nothing"));
      if (opened.dialog)
        await closeNotices(tab);
    }
    check(`at ${width} x ${height} a tap at the edge of each mark's target opens that mark's notice`,
          taps.every((t) => t.endsWith("its notice")), taps.join("; "));
    // Between BAC and P, which nearly touch, and between LA and I.
    const between = [];
    for (const [a, b] of [["BAC", "P"], ["LA", "I"]]) {
      const [ax, ay] = await p.at(byMark[a].x, byMark[a].y);
      const [bx, by] = await p.at(byMark[b].x, byMark[b].y);
      for (const f of [0.35, 0.5, 0.65]) {
        const x = ax + (bx - ax) * f;
        const y = ay + (by - ay) * f;
        const nearer = f < 0.5 ? a : f > 0.5 ? b : null;
        await tab.touchscreen.tap(x, y);
        const opened = await untilSaid(tab, (s) => s.dialog, 1500);
        const which = opened.dialog ? uses.find((u) => u.notice === opened.dialog.text).mark : null;
        between.push(`${a}-${b} at ${f}: ${which || "nothing"}`);
        if (which && nearer && which !== nearer)
          between.push("(the farther)");
        if (opened.dialog)
          await closeNotices(tab);
      }
    }
    check(`at ${width} x ${height} a tap between two marks opens the nearer or none: ${between.join(", ")}`,
          !between.includes("(the farther)"), between.join(", "));
    await press(tab, "Reiniciar");
  }
  await tab.setViewport({ width: 390, height: 844, isMobile: true, hasTouch: true });
  await sleep(800);
  // A pinch, as a pupil enlarges the page, round the bathroom.
  const cdp = await tab.createCDPSession();
  // (A touchpad's pinch: headless Chromium makes no two-finger one.)
  const [sx, sy] = await p.at(byMark.D.x, byMark.D.y);
  await cdp.send("Input.synthesizePinchGesture", { x: Math.round(sx), y: Math.round(sy), scaleFactor: 4,
                                                   gestureSourceType: "mouse" });
  await sleep(800);
  const view = await tab.evaluate(() => ({ scale: visualViewport.scale, left: visualViewport.offsetLeft,
                                           top: visualViewport.offsetTop }));
  check(`a pinch zooms the page in (${view.scale.toFixed(2)} times)`, view.scale > 2, JSON.stringify(view));
  // A tap where the shower's mark now is on the glass. (Chromium takes a
  // tap's place in the zoomed view's own CSS pixels.)
  const [lx, ly] = await p.at(byMark.D.x, byMark.D.y);
  await tab.touchscreen.tap(lx - view.left, ly - view.top);
  now = await untilSaid(tab, (s) => s.dialog);
  check("zoomed in, a tap on D opens its notice", now.dialog && now.dialog.text === notice("D"), JSON.stringify(now));
} finally {
  await browser.close();
  shut(server);
}

finish();
