// What the web tests read of the page as a screen reader gets it: the
// page's own elements over the canvas, by their names and roles, what has
// the focus, the open dialog, and the total under its heading.
import { byMark, table } from "./screen.mjs";
import { until } from "./site.mjs";

// The marks as the desktop names them, and their litres, by their letters;
// Tab's order, the legend's (tests/shared/wateruses.json).
export const names = Object.fromEntries(table.uses.map((u) => [u.mark, u.name]));
export const litres = Object.fromEntries(table.uses.map((u) => [u.mark, u.litres]));
export const tabOrder = table.legend;
export const heading = "Total de Agua que llevamos gastado:";
export const notice = (letter) => byMark[letter].notice;

// The tree as a screen reader gets it, flattened; all of it, or only what a
// screen reader would stop at.
export async function tree(tab, interestingOnly = true) {
  const root = await tab.accessibility.snapshot({ interestingOnly });
  const nodes = [];
  const walk = (node, inDialog) => {
    const dialog = inDialog || node.role === "dialog";
    nodes.push({ role: node.role, name: node.name || "", description: node.description || "",
                 focused: !!node.focused, inDialog: dialog, level: node.level });
    (node.children || []).forEach((child) => walk(child, dialog));
  };
  walk(root, false);
  return nodes;
}

// What the page tells a screen reader now: the focused element's name, the
// open dialog (its name and text), the total's heading and the total.
export function said(tab) {
  return tab.evaluate(() => {
    const dialogs = document.querySelectorAll("#capa [role=dialog]");
    const dialog = dialogs[0];
    const heading = document.querySelector("#capa h2");
    const active = document.activeElement;
    const described = (element) => element && document.getElementById(element.getAttribute("aria-describedby"));
    return {
      focus: active ? active.textContent : "",
      inDialog: !!dialog && dialog.contains(active),
      // The notice's text, as it describes the dialog's button.
      dialog: !dialog ? null : { role: dialog.getAttribute("role"), modal: dialog.getAttribute("aria-modal"),
                                 text: (described(dialog.querySelector("button")) || {}).textContent,
                                 count: dialogs.length },
      total: heading ? heading.textContent + " " + heading.nextElementSibling.textContent : null,
    };
  });
}

// Waits until what the page tells a screen reader passes the test.
export async function untilSaid(tab, test, ms = 8000) {
  let now;
  await until(async () => test(now = await said(tab)), ms);
  return now;
}

// A screen reader's press on the element of that role and name: a click
// with no pointer, on the element found through the tree.
export async function press(tab, name, role = "button") {
  const element = await tab.$(`::-p-aria([name="${name}"][role="${role}"])`);
  if (!element)
    return false;
  await element.evaluate((e) => e.click());
  await element.dispose();
  return true;
}

// Where the tree puts an element, as the browser lays it out.
export async function boxOf(tab, name, role = "button") {
  const element = await tab.$(`::-p-aria([name="${name}"][role="${role}"])`);
  const box = element && await element.boundingBox();
  if (element)
    await element.dispose();
  return box;
}
