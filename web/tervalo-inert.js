// @ts-check
// Keeps a part of the page out of the keyboard's path and out of what
// screen readers find: the program's own screen for good, the window's
// elements while a notice is open. Browsers that know `inert` do it
// themselves; in those that do not (Chrome before 102, Firefox before 112,
// Safari before 15.5) the part is hidden from screen readers, and what in
// it could take the focus is taken out of Tab's order, also as the program
// adds more to it, and gives the focus back if it takes it anyway.
"use strict";
// The page's one global, self.tervalo (ARCHITECTURE.md, "The web page and
// the program"), made by whichever of its scripts runs first.
self.tervalo = self.tervalo || {};

(function () {
  const native = "inert" in HTMLElement.prototype;
  const parts = new Set();
  // The parts this hid from screen readers (the screen is hidden anyway).
  const hidden = new Set();

  // Everything in a part, its shadow trees' too.
  function* within(root) {
    for (const element of root.querySelectorAll("*")) {
      yield element;
      if (element.shadowRoot)
        yield* within(element.shadowRoot);
    }
  }

  // What could take the focus leaves Tab's order; what it was is kept, to
  // give it back when the part is no longer inert.
  function untab(root) {
    for (const element of within(root)) {
      if (element.tabIndex >= 0 && !element.hasAttribute("data-tab-was")) {
        element.setAttribute("data-tab-was", element.getAttribute("tabindex") || "");
        element.tabIndex = -1;
      }
    }
  }
  function retab(root) {
    for (const element of within(root)) {
      if (!element.hasAttribute("data-tab-was"))
        continue;
      const was = element.getAttribute("data-tab-was");
      element.removeAttribute("data-tab-was");
      if (was === "")
        element.removeAttribute("tabindex");
      else
        element.setAttribute("tabindex", was);
    }
  }

  // The program adds to its screen as it goes (its windows, shadow trees,
  // its own elements for screen readers): each addition is taken out too.
  const watcher = native ? null : new MutationObserver(() => parts.forEach(take));
  const watched = new WeakSet();
  function watch(root) {
    if (watched.has(root))
      return;
    watched.add(root);
    watcher.observe(root, { subtree: true, childList: true, attributes: true, attributeFilter: ["tabindex"] });
    // Focus moving within a shadow tree is not told outside it.
    if (root instanceof ShadowRoot)
      root.addEventListener("focusin", refuse, true);
  }
  function take(part) {
    untab(part);
    for (const element of within(part)) {
      if (element.shadowRoot)
        watch(element.shadowRoot);
    }
  }

  // Focus that gets in anyway (the program's own focus() calls, a click)
  // goes back to where it last was outside, or nowhere.
  let outside = null;
  // In a part, or in a shadow tree inside one.
  const inPart = (element) => {
    for (let node = element; node; node = node.parentNode || node.host) {
      if (parts.has(node))
        return true;
    }
    return false;
  };
  function refuse(event) {
    const target = event.composedPath()[0];
    if (!inPart(target)) {
      outside = target;
      return;
    }
    event.stopPropagation();
    if (outside && outside.isConnected && !inPart(outside))
      outside.focus({ preventScroll: true });
    else
      target.blur();
  }
  if (!native)
    document.addEventListener("focusin", refuse, true);

  self.tervalo.inert = function (element, on) {
    if (native) {
      element.inert = on;
      return;
    }
    if (on === parts.has(element))
      return;
    if (on) {
      parts.add(element);
      if (element.getAttribute("aria-hidden") !== "true") {
        hidden.add(element);
        element.setAttribute("aria-hidden", "true");
      }
      watch(element);
      take(element);
      if (inPart(document.activeElement))
        /** @type {HTMLElement} */ (document.activeElement).blur();
    } else {
      parts.delete(element);
      if (hidden.delete(element))
        element.removeAttribute("aria-hidden");
      retab(element);
    }
  };
})();
