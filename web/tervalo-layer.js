// @ts-check
// What screen readers, touch exploration and the page's keyboard find of the
// drawn window: an element of the page's own over each of its marks,
// buttons, pictures and texts, and a dialog over an open notice, each placed
// over what the screen draws of it and transparent. The program describes
// its window (update) whenever it may have changed; the page only mirrors
// it. Whatever is done to an element goes back to the program as it would
// come to Qt's own elements: the mouse and touches, as the mouse, to what
// Qt shows at the same place, keys to Qt's window in front, a screen
// reader's press or focus as an event the program takes in its own time
// (connect).
"use strict";
// The page's one global, self.tervalo (ARCHITECTURE.md, "The web page and
// the program"), made by whichever of its scripts runs first.
self.tervalo = self.tervalo || {};

(function () {
  // Qt's container: it draws the program's screen in it.
  const container = document.getElementById("lienzo");
  const layer = document.getElementById("capa");
  const windowPart = document.getElementById("ventana");
  /** @type {Tervalo.Program | null} */
  let program = null;
  /** @type {HTMLElement[]} */
  let shown = [];
  // The indexes for what is none of the window's elements, as the program
  // has them (pagelayer_wasm.cpp).
  const noticeButton = -1;
  const noFocus = -2;
  let focus = noFocus;
  // The window's first and last stops for Tab, by index.
  /** @type {Tervalo.State["stops"] | null} */
  let stops = null;
  // Inside another page's frame (a school's site, a learning platform), the
  // keyboard comes in from the outer page and goes back to it past the
  // window's first and last stops, as it goes past the outer page's own
  // controls.
  const embedded = window.top !== window;
  // The open notice's dialog: its element, title, text and button, and
  // which notice it stands for.
  /** @type {{serial: number, element: HTMLElement, title: HTMLElement, text: HTMLElement, button: HTMLButtonElement} | null} */
  let dialog = null;

  /** @param {HTMLElement} element @param {Tervalo.Box} box */
  function place(element, box) {
    element.style.left = box.x + "px";
    element.style.top = box.y + "px";
    element.style.width = box.width + "px";
    element.style.height = box.height + "px";
  }

  function setText(element, text) {
    if (element.textContent !== text)
      element.textContent = text;
  }

  // A description read after the name, from a text of the page's that is
  // not shown and not read on its own.
  function describe(element, text) {
    const id = "descripcion-" + element.dataset.index;
    let description = document.getElementById(id);
    if (!description) {
      description = document.createElement("span");
      description.id = id;
      description.setAttribute("aria-hidden", "true");
      layer.appendChild(description);
    }
    description.textContent = text;
    element.setAttribute("aria-describedby", id);
  }

  // A window's heading is the page's heading of the second level: the page
  // is the first.
  /** @param {Tervalo.Element} item @param {number} index @returns {HTMLElement} */
  function make(item, index) {
    let element;
    if (item.role === "button") {
      element = document.createElement("button");
      element.type = "button";
    } else if (item.role === "image") {
      element = document.createElement("div");
      element.setAttribute("role", "img");
    } else if (item.role === "heading") {
      element = document.createElement("h2");
    } else {
      element = document.createElement("p");
    }
    element.dataset.index = String(index);
    return element;
  }

  // A mark's element is larger than its letters, for a finger: it grows
  // round them, a pixel a side at a time, each mark in turn, until it is
  // `enough` CSS pixels wide and high, as far as it can without leaving the
  // picture the mark lies on or reaching another mark's. Every mark first
  // to the 24 pixels a target needs at the least (WCAG's 2.5.8), so that
  // none takes from a crowded neighbour more than its share, then on.
  // Each element's box in the window's pixels, by index.
  const least = 24;
  const enough = 44;
  let targetsFor = "";
  let lastTargets = [];
  /** @param {Tervalo.Element[]} items @returns {Tervalo.Box[]} */
  function targets(items) {
    // Grown again only when the window's boxes or the page's scale changed.
    const scale = window.tervalo.scale || 1;
    const key = scale + " " + items.map((i) => `${i.role} ${i.hidden} ${i.x} ${i.y} ${i.width} ${i.height}`).join();
    if (key !== targetsFor) {
      targetsFor = key;
      lastTargets = grow(items, [least / scale, enough / scale]);
    }
    return lastTargets;
  }
  /** @param {Tervalo.Element[]} items @param {number[]} wants @returns {Tervalo.Box[]} */
  function grow(items, wants) {
    const pictures = items.filter((item) => item.role === "image" && !item.hidden);
    const inside = (box, outer) => box.x >= outer.x && box.y >= outer.y && box.x + box.width <= outer.x + outer.width
      && box.y + box.height <= outer.y + outer.height;
    const meet = (a, b) => a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
    const boxes = items.map((item) => ({ x: item.x, y: item.y, width: item.width, height: item.height }));
    const marks = [];
    items.forEach((item, index) => {
      const on = item.role === "button" && !item.hidden && pictures.find((picture) => inside(item, picture));
      if (on)
        marks.push({ index, on });
    });
    const sides = [[-1, 0, 1, 0], [0, 0, 1, 0], [0, -1, 0, 1], [0, 0, 0, 1]];
    const growTo = (want) => {
      for (let grown = true; grown;) {
        grown = false;
        for (const { index, on } of marks) {
          const box = boxes[index];
          for (const [dx, dy, dw, dh] of sides) {
            if ((dw && box.width >= want) || (dh && box.height >= want))
              continue;
            const larger = { x: box.x + dx, y: box.y + dy, width: box.width + dw, height: box.height + dh };
            if (inside(larger, on) && !marks.some((other) => other.index !== index && meet(larger, boxes[other.index]))) {
              Object.assign(box, larger);
              grown = true;
            }
          }
        }
      }
    };
    wants.forEach(growTo);
    return boxes;
  }

  // The elements, made at the first description, in the window's order.
  /** @param {Tervalo.Element[]} items */
  function build(items) {
    shown = items.map(make);
    windowPart.append(...shown);
  }

  // The elements as the program describes them. An element whose
  // description changes (Reiniciar's, which says the total) is made anew,
  // and takes the page's focus if the old one had it: a screen reader then
  // says it with its new description, once, in every browser (WebKit's
  // readers keep the description they read first of an element).
  /** @type {Tervalo.Element[]} */
  let drawn = [];
  /** @param {Tervalo.Element[]} items */
  function updateElements(items) {
    if (shown.length !== items.length)
      build(items);
    drawn = items;
    const boxes = targets(items);
    items.forEach((item, index) => {
      let element = shown[index];
      const described = item.role !== "text" && item.role !== "heading" && item.description;
      const said = described && document.getElementById("descripcion-" + index);
      const changed = described && (!said || said.textContent !== item.description);
      const focused = document.activeElement === element;
      if (changed && said) {
        element = make(item, index);
        shown[index].replaceWith(element);
        shown[index] = element;
      }
      place(element, boxes[index]);
      element.hidden = item.hidden;
      if (item.role === "image") {
        element.setAttribute("aria-label", item.name);
      } else {
        setText(element, item.name);
      }
      if (changed)
        describe(element, item.description);
      if (focused && document.activeElement !== element)
        element.focus({ preventScroll: true });
    });
  }

  // A notice's dialog: named by the notice's title; its text describes its
  // button, which has the keyboard while it is open, so that a screen reader
  // says the text with the button in every browser.
  /** @param {number} serial */
  function makeDialog(serial) {
    const id = "aviso-" + serial;
    const element = document.createElement("div");
    element.setAttribute("role", "dialog");
    element.setAttribute("aria-modal", "true");
    element.setAttribute("aria-labelledby", id + "-titulo");
    const title = document.createElement("p");
    title.id = id + "-titulo";
    const text = document.createElement("p");
    text.id = id + "-texto";
    const button = document.createElement("button");
    button.type = "button";
    button.setAttribute("aria-describedby", text.id);
    element.append(title, text, button);
    layer.appendChild(element);
    return { serial, element, title, text, button };
  }

  // A notice: a dialog over it, the rest of the page out of reach. Each
  // notice is a dialog of its own, made as it opens and gone as it closes,
  // so that a screen reader takes a notice that follows another as new.
  /** @param {Tervalo.Notice | null} notice */
  function updateNotice(notice) {
    window.tervalo.inert(windowPart, !!notice);
    if (dialog && (!notice || notice.serial !== dialog.serial)) {
      dialog.element.remove();
      dialog = null;
    }
    if (!notice)
      return;
    const opened = !dialog;
    if (opened)
      dialog = makeDialog(notice.serial);
    place(dialog.element, notice);
    setText(dialog.title, notice.title);
    place(dialog.title, { x: 0, y: 0, width: notice.width, height: notice.textBox ? notice.textBox.y - notice.y : 0 });
    setText(dialog.text, notice.text);
    if (notice.textBox)
      place(dialog.text, { ...notice.textBox, x: notice.textBox.x - notice.x, y: notice.textBox.y - notice.y });
    setText(dialog.button, notice.button || "");
    if (notice.buttonBox)
      place(dialog.button, { ...notice.buttonBox, x: notice.buttonBox.x - notice.x, y: notice.buttonBox.y - notice.y });
    // For whoever follows what the pupil has seen (a learning platform).
    if (opened)
      window.dispatchEvent(new CustomEvent("tervalonotice", { detail: { text: notice.text } }));
  }

  function elementAt(index) {
    return index === noticeButton ? dialog && dialog.button : shown[index] || null;
  }

  // The page's focus follows the program's keyboard, unless the page's
  // focus is somewhere else altogether (the browser's own controls).
  // In a frame, only while the frame has the keyboard: it is not taken back
  // from the outer page.
  // State `moving`: the page itself is moving its focus, so that the
  // focusin this fires is not taken for the keyboard coming into the frame.
  // Set just before that focus() call, cleared just after it.
  let moving = false;
  function updateFocus(index) {
    focus = index;
    const active = document.activeElement;
    const ours = !active || active === document.body || layer.contains(active);
    const wanted = elementAt(index);
    if (ours && wanted && active !== wanted && (!embedded || document.hasFocus())) {
      moving = true;
      wanted.focus({ preventScroll: true });
      moving = false;
    }
  }

  // A focus the page handed the program, until the program says it has it:
  // keys wait for it meanwhile, or Qt would take them where its keyboard
  // was before (a Tab right after the keyboard came into the frame).
  // State `handed`: null, or the index handed and the keys waiting. Begins
  // at hand(); ends at release(), which sends the keys, when the program's
  // description says it has the focus, or after half a second whatever it
  // says.
  /** @type {{index?: number, keys: Array<() => void>, timer?: ReturnType<typeof setTimeout>} | null} */
  let handed = null;
  function hand(index) {
    program.tervaloLayerFocus(index);
    if (!handed)
      handed = { keys: [] };
    handed.index = index;
    clearTimeout(handed.timer);
    handed.timer = setTimeout(release, 500);
  }
  function release() {
    if (!handed)
      return;
    clearTimeout(handed.timer);
    const keys = handed.keys;
    handed = null;
    keys.forEach((key) => key());
  }

  function indexOf(element) {
    if (dialog && element === dialog.button)
      return noticeButton;
    return element && element.dataset && element.dataset.index !== undefined ? Number(element.dataset.index) : null;
  }

  // Where Tab or Shift+Tab from the outer page brings the keyboard into the
  // frame, the browser's first or last element: the window's first or last
  // stop instead.
  // State `entering`: the keyboard may be coming into the frame. Set at
  // the start in a frame and whenever the frame loses the keyboard;
  // cleared by a press (the pointer brings it, not Tab) or by the first
  // focus that comes, which entered() takes to the window's stop.
  let entering = embedded;
  window.addEventListener("blur", () => {
    entering = true;
  });
  document.addEventListener("pointerdown", () => {
    entering = false;
  }, true);
  function entered(element) {
    const came = entering && !moving && stops && stops.first !== null;
    entering = false;
    if (!came)
      return null;
    const reachable = shown.filter((e) => !e.hidden && e.localName === "button");
    const stop = element === reachable[0] ? shown[stops.first]
      : element === reachable[reachable.length - 1] ? shown[stops.last] : null;
    return stop && stop !== element ? stop : null;
  }

  // A screen reader moved the page's focus: the program's keyboard follows.
  layer.addEventListener("focusin", (event) => {
    const stop = entered(event.target);
    if (stop) {
      stop.focus({ preventScroll: true });
      return;
    }
    const index = indexOf(event.target);
    if (program && index !== null && index !== focus)
      hand(index);
  });

  // The page's two ends, where the keyboard leaves the frame from: each
  // takes the keyboard only for the moment the browser moves on from it.
  const ends = [document.createElement("span"), document.createElement("span")];
  for (const end of ends)
    end.addEventListener("blur", () => end.removeAttribute("tabindex"));
  function leaves(event) {
    if (!embedded || dialog || handed || !stops || stops.first === null)
      return false;
    const index = event.shiftKey ? stops.first : stops.last;
    if (focus !== index || document.activeElement !== shown[index])
      return false;
    const end = ends[event.shiftKey ? 0 : 1];
    end.tabIndex = 0;
    if (event.shiftKey)
      document.body.prepend(end);
    else
      document.body.append(end);
    end.focus({ preventScroll: true });
    return true;
  }

  // Qt draws each window (the program's, a notice) in an element of its own,
  // in a shadow tree inside the screen, and listens on what it draws them
  // with: a canvas, and a notice's title bar. The windows, the one in front
  // last.
  function qtWindows() {
    const host = [...container.children].find((child) => child.shadowRoot);
    if (!host)
      return [];
    const windows = [...host.shadowRoot.querySelectorAll(".qt-window")];
    const depth = (element) => Number(getComputedStyle(element).zIndex) || 0;
    return windows.map((element, order) => ({ element, order, depth: depth(element) }))
      .sort((a, b) => a.depth - b.depth || a.order - b.order).map((w) => w.element);
  }
  const contains = (rect, x, y) => x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom;
  const last = (list) => list[list.length - 1];

  // What Qt shows at a place of the page: the innermost of its elements
  // there, in the window in front there. Not Qt's own elements for screen
  // readers, which lie over the canvas unseen (a button among them would
  // switch Qt's accessibility on).
  function qtElementAt(x, y) {
    const front = last(qtWindows().filter((w) => contains(w.getBoundingClientRect(), x, y)));
    if (!front)
      return null;
    return last([...front.querySelectorAll("*")].filter((e) => !e.closest(".qt-window-a11y-container")
                                                              && contains(e.getBoundingClientRect(), x, y))) || front;
  }

  // Where Qt takes keys: the canvas of the window in front.
  function qtKeyTarget() {
    const front = last(qtWindows());
    return front && front.querySelector("canvas");
  }

  // Keys go to the program, as they would to Qt's window; the browser keeps
  // its own (F6, Ctrl+L, and the like).
  for (const type of ["keydown", "keyup"]) {
    layer.addEventListener(type, (/** @type {KeyboardEvent} */ event) => {
      if (event.ctrlKey || event.altKey || event.metaKey || /^F\d+$/.test(event.key))
        return;
      // WebKitGTK calls Shift+Tab "Unidentified"; its code still says Tab.
      const key = event.key === "Unidentified" && event.code === "Tab" ? "Tab" : event.key;
      // The browser moves on from the page's end, out of the frame.
      if (type === "keydown" && key === "Tab" && leaves(event))
        return;
      event.preventDefault();
      event.stopPropagation();
      const init = {
        key, code: event.code, location: event.location, repeat: event.repeat,
        shiftKey: event.shiftKey, keyCode: event.keyCode, which: event.which, charCode: event.charCode,
        bubbles: true, cancelable: true, composed: true,
      };
      const send = () => {
        const target = qtKeyTarget();
        if (target)
          target.dispatchEvent(new KeyboardEvent(type, init));
      };
      if (handed)
        handed.keys.push(send);
      else
        send();
    });
  }

  // A pointer's event, handed to what Qt shows at the same place, as the
  // mouse: Qt places the mouse right on a scaled screen, and a touch wrong.
  // What Qt pressed on takes the click that follows, as a browser gives it
  // (a title bar's close box takes clicks, not the pointer).
  let pressedOn = null;
  function toQt(type, event) {
    const target = qtElementAt(event.clientX, event.clientY);
    if (type === "pointerdown")
      pressedOn = target;
    if (!target)
      return;
    target.dispatchEvent(new PointerEvent(type, {
      // The mouse's own id, which Qt captures; a touch as the mouse.
      pointerId: event.pointerType === "mouse" ? event.pointerId : 1, pointerType: "mouse", isPrimary: true,
      bubbles: true, cancelable: true, composed: true,
      clientX: event.clientX, clientY: event.clientY, screenX: event.screenX, screenY: event.screenY,
      button: type === "pointermove" ? -1 : 0,
      buttons: type === "pointerdown" ? event.buttons || 1 : event.buttons,
    }));
    if (type === "pointerup" && target === pressedOn && target.localName !== "canvas")
      target.dispatchEvent(new MouseEvent("click", { bubbles: true, cancelable: true, composed: true,
                                                     clientX: event.clientX, clientY: event.clientY }));
  }

  // Anything on a mark's element, round its letters, is on the mark: a
  // finger, a pen, the mouse, or a tool that presses an element at its
  // middle. It goes to Qt at the middle of the letters, so that the element
  // and what a press on it does agree. Elsewhere it goes where it is.
  function aimed(event) {
    const index = indexOf(event.target);
    const item = index !== null && index >= 0 ? drawn[index] : null;
    if (!item || item.role !== "button")
      return event;
    const page = layer.getBoundingClientRect();
    const scale = page.width / layer.offsetWidth;
    const x = page.left + (item.x + item.width / 2) * scale;
    const y = page.top + (item.y + item.height / 2) * scale;
    return { pointerType: event.pointerType, pointerId: event.pointerId, buttons: event.buttons,
             clientX: x, clientY: y, screenX: event.screenX + x - event.clientX, screenY: event.screenY + y - event.clientY };
  }

  // The mouse and touches go to Qt, at the same place; a click that
  // came with no pointer is a screen reader's press, handed to the program.
  // Qt captures the mouse it is pressed with, so that the mouse's own
  // release would reach Qt where it is, off the letters: a mouse press on a
  // mark's element goes to Qt whole, at the letters' middle, once the
  // button comes up on the same element (letting go elsewhere does nothing).
  // State `pointed`: a pointer went down, so the click that follows is the
  // pointer's, already handed to Qt, and not a screen reader's press. Set
  // at pointerdown, cleared by that click.
  let pointed = false;
  /** @type {HTMLButtonElement | null} */
  let mousePressOn = null;
  function pressAimed(type, event, aim) {
    const on = event.target.closest("button");
    if (type === "pointerdown")
      mousePressOn = on;
    if (type !== "pointerup")
      return;
    if (on && on === mousePressOn) {
      toQt("pointerdown", aim);
      toQt("pointerup", aim);
    }
    mousePressOn = null;
  }
  layer.addEventListener("mousedown", (event) => event.preventDefault());
  for (const type of ["pointerdown", "pointermove", "pointerup"]) {
    layer.addEventListener(type, (/** @type {PointerEvent} */ event) => {
      if (!event.isPrimary)
        return;
      event.stopPropagation();
      if (type === "pointerdown")
        pointed = true;
      // In a frame, a press brings the keyboard into it, to whatever has
      // the program's (the page keeps the browser from focusing what is
      // pressed, and with it the frame).
      if (type === "pointerdown" && embedded && !document.hasFocus()) {
        window.focus();
        updateFocus(focus);
      }
      const aim = aimed(event);
      if (event.pointerType === "mouse" && type !== "pointermove" && (aim !== event || mousePressOn)) {
        pressAimed(type, event, aim);
        return;
      }
      toQt(type, aim);
    });
  }
  layer.addEventListener("click", (event) => {
    event.preventDefault();
    const index = indexOf(/** @type {Element} */ (event.target).closest("button"));
    if (pointed) {
      pointed = false;
      return;
    }
    if (program && index !== null)
      program.tervaloLayerPress(index);
  });

  window.tervalo.layer = {
    // The running program, once started: presses go to it from then on.
    connect(module) {
      program = module;
    },
    update(state) {
      stops = state.stops;
      // The program has the focus the page handed it: the keys that waited
      // go on, after this description.
      if (handed && state.focus === handed.index)
        setTimeout(release, 0);
      updateElements(state.elements);
      updateNotice(state.notice);
      if (!layer.hidden) {
        updateFocus(state.focus);
        return;
      }
      // Shown once whole. The focus a moment later, once a screen reader has
      // the page's new elements, so that it says where the keyboard is.
      layer.hidden = false;
      window.dispatchEvent(new Event("tervalowhole"));
      focus = state.focus;
      setTimeout(() => updateFocus(focus), 200);
    },
  };
})();
