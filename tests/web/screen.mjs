// What the web tests share: where things are in the window, and the
// screen read back as a person sees it (a canvas has
// nothing else to read: the notices by OCR, the total by OCR of its digits
// or by its pixels), through a page of the site that puppeteer drives.
import fs from "node:fs";
import path from "node:path";
import { execFileSync } from "node:child_process";
import { fileURLToPath } from "node:url";
import { sleep } from "./site.mjs";

// The eight uses (tests/shared/wateruses.json), and the window's size as it is
// designed (window/unit1.ui, whose first width and height are the window's).
export const table = JSON.parse(fs.readFileSync(new URL("../shared/wateruses.json", import.meta.url), "utf8"));
const form = fs.readFileSync(new URL("../../window/unit1.ui", import.meta.url), "utf8");
export const designed = { width: Number(form.match(/<width>(\d+)<\/width>/)[1]),
                          height: Number(form.match(/<height>(\d+)<\/height>/)[1]) };
export const skyBlue = [0xa6, 0xca, 0xf0];

// Where things are in the window, in its own pixels: each mark's middle,
// Reiniciar, and the total's box.
export const uses = table.uses;
export const byMark = Object.fromEntries(uses.map((u) => [u.mark, u]));
export const tank = table.tank;
export const reset = [table.reset.x, table.reset.y];
// The pictures, as the window draws them: the program's own file (assets/)
// and where, scaled down to fit its box.
const pictures = [["house.jpg", { x: 488, y: 80, width: 608, height: 350 }],
                  ["globe.png", { x: 488, y: 456, width: 456, height: 342 }]];
const totalBox = table.total;

// Where a page inside a frame draws a point of the window, in the outer
// page: for the mouse of the outer page's tab.
export function framePoint(frameElement, frame) {
  return async (wx, wy) => {
    const box = await frameElement.boundingBox();
    const c = await frame.evaluate((width) => {
      const r = Element.prototype.getBoundingClientRect.call(document.getElementById("lienzo"));
      return { x: r.x, y: r.y, scale: r.width / width };
    }, designed.width);
    return [box.x + c.x + wx * c.scale, box.y + c.y + wy * c.scale];
  };
}

// The site's folder, its address, and where the shots go.
const where = {};
export function setUp(site, url, shots) {
  Object.assign(where, { site, url, shots });
  fs.mkdirSync(shots, { recursive: true });
}

export { sleep };

// --- Reading the screen ---------------------------------------------------
export function run(command, args, input) {
  return execFileSync(command, args, { input, encoding: "utf8", stdio: ["pipe", "pipe", "ignore"] });
}
function words(text) {
  return text.toLowerCase().normalize("NFD").replace(/[\u0300-\u036f]/g, "").match(/[a-z0-9]+/g) || [];
}
// How much of the text OCR found, word by word, in order of appearance.
function found(expected, read) {
  const seen = words(read);
  const wanted = words(expected);
  return wanted.filter((w) => seen.includes(w)).length / wanted.length;
}
// The part of the screen that changed between two shots, if any.
// Of what changed, the large pieces (a tenth of the largest or more): lines
// a few pixels thin are left out, and the window's own small changes beside
// a notice (the keyboard's ring and Reiniciar's look, which go from the
// window while a notice has the keyboard).
function changedBox(before, after) {
  const pieces = run("sh", ["-c", 'compare -metric AE -fuzz 2% "$1" "$2" -compose src png:- 2>/dev/null | ' +
                                  'convert png:- -alpha off -fill black +opaque "rgb(241,0,30)" ' +
                                  '-morphology Open Square:4 -fill white +opaque black ' +
                                  '-define connected-components:verbose=true -connected-components 8 null:',
                            "-", before, after]).split("\n").map((line) =>
    line.match(/^\s*\d+: (\d+)x(\d+)\+(\d+)\+(\d+) \S+ (\d+) srgb\(255,255,255\)/)).filter(Boolean)
    .map((m) => ({ x: +m[3], y: +m[4], right: +m[3] + +m[1], bottom: +m[4] + +m[2], area: +m[5] }));
  const largest = Math.max(0, ...pieces.map((p) => p.area));
  const large = pieces.filter((p) => p.area * 10 >= largest);
  if (!large.length)
    return null;
  const x = Math.min(...large.map((p) => p.x));
  const y = Math.min(...large.map((p) => p.y));
  const width = Math.max(...large.map((p) => p.right)) - x;
  return width > 1 ? { x, y, width, height: Math.max(...large.map((p) => p.bottom)) - y } : null;
}
// The text in a part of a shot, by OCR at three times its size.
export function ocr(shot, box, options = []) {
  const crop = `${box.width}x${box.height}+${box.x}+${box.y}`;
  const png = execFileSync("convert", [shot, "-crop", crop, "+repage", "-resize", "300%", "png:-"],
                          { maxBuffer: 256 << 20 });
  return execFileSync("tesseract", ["-", "-", "-l", "spa", ...options], { input: png, stdio: ["pipe", "pipe", "ignore"] })
    .toString();
}
// Where OCR finds a word there, in the shot's pixels: its middle. A word
// OCR split in two (a small one, "O K") is found too.
function wordAt(shot, box, word) {
  const found = [];
  for (const row of ocr(shot, box, ["tsv"]).split("\n").slice(1)) {
    const cells = row.split("\t");
    if (cells[0] === "5" && cells[11] && cells[11].trim())
      found.push({ text: cells[11].trim(), x: +cells[6], y: +cells[7], width: +cells[8], height: +cells[9] });
  }
  for (let i = 0; i < found.length; i++) {
    const one = found[i];
    const two = found[i + 1];
    const joined = two && Math.abs(two.y - one.y) < one.height ? one.text + two.text : null;
    const hit = word.test(one.text) ? one
      : joined && word.test(joined) ? { x: one.x, y: one.y, width: two.x + two.width - one.x, height: one.height } : null;
    if (hit)
      return [box.x + (hit.x + hit.width / 2) / 3, box.y + (hit.y + hit.height / 2) / 3];
  }
  return null;
}
// The height of the tallest line OCR finds there, in the shot's pixels.
export function lineHeight(shot, box) {
  const tsv = ocr(shot, box, ["tsv"]);
  let most = 0;
  for (const row of tsv.split("\n").slice(1)) {
    const cells = row.split("\t");
    if (cells[0] === "4")
      most = Math.max(most, Number(cells[9]) / 3);
  }
  return most;
}

export class Page {
  constructor(page, name) {
    this.page = page;
    this.name = name;
    this.shots = 0;
  }

  async open() {
    await this.page.goto(where.url);
    await this.page.waitForSelector("body[data-started]", { timeout: 60000 });
    await sleep(1500); // the first frames
  }

  // Where the page draws the window: its corner and its scale.
  async canvas() {
    return this.page.evaluate((width) => {
      const r = Element.prototype.getBoundingClientRect.call(document.getElementById("lienzo"));
      return { x: r.x, y: r.y, width: r.width, height: r.height, scale: r.width / width };
    }, designed.width);
  }

  async at(wx, wy) {
    const c = await this.canvas();
    return [c.x + wx * c.scale, c.y + wy * c.scale];
  }

  async shot(label) {
    const file = path.join(where.shots, `${this.name}-${String(++this.shots).padStart(2, "0")}-${label}.png`);
    await this.page.screenshot({ path: file });
    return file;
  }

  async click(wx, wy) {
    const [x, y] = await this.at(wx, wy);
    await this.page.mouse.click(x, y);
  }

  // Waits for the notice with the expected text to show over the shot taken
  // before; returns what OCR read of the changed part of the screen, the
  // shot and that part (null if nothing changed), and whether it was that
  // notice.
  async notice(before, label, expected) {
    let last = null;
    for (let i = 0; i < 30; i++) {
      await sleep(200);
      const now = await this.shot(label);
      const box = changedBox(before, now);
      if (box && box.width > 100 && box.height > 40) {
        last = { text: ocr(now, box), shot: now, box };
        if (isNotice(last.text, expected))
          return { ...last, ok: true };
      }
      fs.rmSync(now);
      this.shots--;
    }
    return last ? { ...last, ok: false } : null;
  }

  // Closes a notice by its OK button, as a click or a tap does.
  async ok(notice) {
    // OCR reads the button's frame with it: "[OK]", "[ox]".
    const at = wordAt(notice.shot, notice.box, /^[[(|]?[o0][kx][\])|]?$/i);
    if (at) {
      await this.page.mouse.click(...at);
      await sleep(400);
    }
    return at !== null;
  }

  async enter() {
    await this.page.keyboard.press("Enter");
    await sleep(400);
  }

  async totalBox() {
    const c = await this.canvas();
    return { x: Math.round(c.x + totalBox.x * c.scale), y: Math.round(c.y + totalBox.y * c.scale),
             width: Math.round(totalBox.width * c.scale), height: Math.round(totalBox.height * c.scale) };
  }

  async total() {
    const shot = await this.shot("total");
    return ocr(shot, await this.totalBox(), ["--psm", "7", "-c", "tessedit_char_whitelist=0123456789-"]).trim();
  }

  // A click and the notices it must open, each read and closed with Enter.
  // Returns what was read of each.
  async use(wx, wy, label, expected) {
    const before = await this.shot(label + "-before");
    await this.click(wx, wy);
    const read = [];
    for (const text of expected) {
      const n = await this.notice(before, label, text);
      read.push(n ? n.text : "");
      if (!n || !n.ok)
        break;
      await this.enter();
    }
    return read;
  }

  // The walk of the tests that click: every mark once, in the table's order
  // (what its notice read), the total then (591); A again, past the tank
  // (what its notice and the tank's read), and the total then (941).
  async walk(label) {
    const marks = [];
    for (const { mark, x, y, notice } of uses) {
      const [read] = await this.use(x, y, `${label}mark-${mark}`, [notice]);
      marks.push({ mark, notice, read });
    }
    const full = await this.total();
    const [car, tankRead] = await this.use(byMark.A.x, byMark.A.y, `${label}car-at-591`, [byMark.A.notice, tank]);
    return { marks, full, car: car || "", tank: tankRead || "", over: await this.total() };
  }

  // How far what the page shows in a picture's place is from that picture
  // scaled as it is drawn there: root mean square, 0 to 1 of full scale.
  // Its edges are left out, half blended with what is around.
  async pictureOff(shot, [file, box]) {
    const c = await this.canvas();
    const inside = { x: box.x + 4, y: box.y + 4, width: box.width - 8, height: box.height - 8 };
    const x = Math.round(c.x + inside.x * c.scale);
    const y = Math.round(c.y + inside.y * c.scale);
    const width = Math.round(inside.width * c.scale);
    const height = Math.round(inside.height * c.scale);
    const expected = path.join(where.shots, `${this.name}-expected-${file}.png`);
    run("convert", [fileURLToPath(new URL(`../../assets/${file}`, import.meta.url)), "-resize", `${box.width}x${box.height}!`, "-crop",
                    `${inside.width}x${inside.height}+4+4`, "+repage", "-resize", `${width}x${height}!`, expected]);
    const shown = run("sh", ["-c", 'convert "$1" -crop "$2" +repage png:- | compare -metric RMSE png:- "$3" null: 2>&1 || true',
                             "-", shot, `${width}x${height}+${x}+${y}`, expected]);
    fs.rmSync(expected);
    const m = shown.match(/\(([0-9.e-]+)\)/);
    return m ? Number(m[1]) : 1;
  }

  // Drawn right, with the marks over the house, they are 0.06 off; 10 window
  // pixels out of place, 0.1 or more; missing, 0.2 or more.
  async picturesDrawn(shot) {
    const off = [];
    for (const picture of pictures)
      off.push(await this.pictureOff(shot, picture));
    return { ok: off.every((o) => o < 0.08), said: pictures.map(([file], i) => `${file} ${off[i].toFixed(3)}`).join(", ") };
  }

  // Each picture the page hands the program (its data-pictures, in whatever
  // format the site keeps it), decoded by this browser, against the
  // program's own file of that name, pixel for pixel: the ones that differ.
  // Both decoded another way than the page decodes them (from their bytes
  // to a bitmap, off the document), so that the check does not rest on the
  // code it checks.
  async picturesAsTheProgramsOwn() {
    const own = Object.fromEntries(pictures.map(([file]) => [file.replace(/\.[^.]*$/, ""),
      fs.readFileSync(new URL(`../../assets/${file}`, import.meta.url)).toString("base64")]));
    return this.page.evaluate(async (own) => {
      const pixels = async (blob) => {
        const bitmap = await createImageBitmap(blob);
        const context = new OffscreenCanvas(bitmap.width, bitmap.height).getContext("2d", { willReadFrequently: true });
        context.drawImage(bitmap, 0, 0);
        return context.getImageData(0, 0, bitmap.width, bitmap.height);
      };
      const bytes = (base64) => new Blob([Uint8Array.from(atob(base64), (c) => c.charCodeAt(0))]);
      const compared = [];
      for (const file of document.getElementById("lienzo").dataset.pictures.split(" ")) {
        const name = file.replace(/\.[^.]*$/, "");
        if (!own[name])
          continue;
        const [site, program] = [await pixels(await (await fetch(file)).blob()), await pixels(bytes(own[name]))];
        let differ = site.width === program.width && site.height === program.height ? 0 : -1;
        for (let i = 0; differ >= 0 && i < site.data.length; i++)
          differ += site.data[i] !== program.data[i];
        compared.push({ file, differ });
      }
      return compared;
    }, own);
  }

  async fitted(width, height) {
    const c = await this.canvas();
    const scale = Math.min(width / designed.width, height / designed.height);
    const centred = Math.abs(c.x - (width - c.width) / 2) < 1 && Math.abs(c.y - (height - c.height) / 2) < 1;
    return Math.abs(c.scale - scale) < 0.002 && centred
      ? true : `canvas at ${c.x},${c.y}, ${c.width} x ${c.height}, scale ${c.scale}; wanted ${scale}`;
  }
}

// A new tab at that size, the site opened in it; whether the program
// started there.
export async function openPage(browser, name, width, height, prepare = async () => {}) {
  const tab = await browser.newPage();
  await tab.setViewport({ width, height });
  await prepare(tab);
  const p = new Page(tab, name);
  const started = await p.open().then(() => true, () => false);
  return { tab, p, started };
}

export function pixel(shot, x, y) {
  return run("convert", [shot, "-format", `%[fx:int(255*p{${x},${y}}.r)] %[fx:int(255*p{${x},${y}}.g)] %[fx:int(255*p{${x},${y}}.b)]`, "info:"])
    .trim().split(" ").map(Number);
}

// How many pixels of Qt's logo green there are in the top quarter of a
// notice, its title bar, where the window's icon is drawn.
export function qtLogoPixels(shot, box) {
  return Number(run("convert", [shot, "-crop", `${box.width}x${Math.round(box.height / 4)}+${box.x}+${box.y}`, "+repage",
                                "-fuzz", "15%", "-fill", "black", "+opaque", "#41cd52", "-fill", "white", "-opaque", "#41cd52",
                                "-format", "%[fx:round(mean*w*h)]", "info:"]));
}

const noticeTexts = [...uses.map((u) => u.notice), tank];
// The notice OCR read is this one: most of its words, and more of them
// than of any other notice.
export function isNotice(read, expected) {
  const score = found(expected, read);
  return score >= 0.75 && noticeTexts.every((t) => t === expected || found(t, read) < score);
}
