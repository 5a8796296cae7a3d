// What screen readers, touch exploration and the page's keyboard find of the
// drawn window: an element of the page's own over each of its marks,
// buttons, pictures and texts, and a dialog over an open notice, each placed
// over what the canvas draws of it and transparent. The program describes
// its window (update) whenever it may have changed; the page only mirrors
// it. Whatever is done to an element goes back to the program as it would
// come to the canvas: the mouse and touches to the canvas itself at the
// same place, keys to the canvas, a screen reader's press or focus as an
// event the program takes in its own time (connect).
"use strict";

(function () {
  const canvas = document.getElementById("lienzo");
  const layer = document.getElementById("capa");
  const windowPart = document.getElementById("ventana");
  const dialog = document.getElementById("aviso");
  const dialogTitle = document.getElementById("aviso-titulo");
  const dialogText = document.getElementById("aviso-texto");
  const dialogButton = document.getElementById("aviso-boton");

  let program = null;
  let shown = [];
  let focus = -2;
  let noticeText = null;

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

  // A description read after the name, from a text that is not shown.
  function describe(element, id, text) {
    let description = document.getElementById(id);
    if (!description) {
      description = document.createElement("span");
      description.id = id;
      description.hidden = true;
      layer.appendChild(description);
      element.setAttribute("aria-describedby", id);
    }
    setText(description, text);
  }

  function make(item, index) {
    let element;
    if (item.role === "button") {
      element = document.createElement("button");
      element.type = "button";
    } else if (item.role === "image") {
      element = document.createElement("div");
      element.setAttribute("role", "img");
    } else {
      element = document.createElement("p");
    }
    element.dataset.index = index;
    return element;
  }

  // The elements, made at the first description, in the window's order; a
  // text that names another goes with it into a live region, so that a
  // screen reader says the pair whenever the named text changes (the total).
  function build(items) {
    shown = items.map(make);
    items.forEach((item, index) => {
      if (item.labels >= 0 && shown[item.labels]) {
        const region = document.createElement("div");
        region.setAttribute("role", "status");
        region.setAttribute("aria-atomic", "true");
        region.append(shown[index], shown[item.labels]);
        windowPart.appendChild(region);
      } else if (!shown[index].parentNode) {
        windowPart.appendChild(shown[index]);
      }
    });
  }

  function updateElements(items) {
    if (shown.length !== items.length)
      build(items);
    items.forEach((item, index) => {
      const element = shown[index];
      place(element, item);
      element.hidden = item.hidden;
      if (item.role === "image") {
        element.setAttribute("aria-label", item.name);
      } else {
        setText(element, item.name);
      }
      if (item.role !== "text" && item.description)
        describe(element, "descripcion-" + index, item.description);
    });
  }

  // A notice: the dialog over it, the rest of the page out of reach. A
  // notice right after another is shown a moment after the first has gone,
  // so that a screen reader takes it as a new dialog. Returns whether the
  // notice is shown.
  function updateNotice(notice) {
    const replaced = notice && noticeText !== null && notice.text !== noticeText;
    noticeText = notice ? notice.text : null;
    windowPart.inert = !!notice;
    if (!notice || replaced) {
      dialog.hidden = true;
      if (replaced)
        setTimeout(() => updateNotice(notice) && updateFocus(focus), 100);
      return false;
    }
    place(dialog, notice);
    setText(dialogTitle, notice.title);
    place(dialogTitle, { x: 0, y: 0, width: notice.width, height: notice.textBox ? notice.textBox.y - notice.y : 0 });
    setText(dialogText, notice.text);
    if (notice.textBox)
      place(dialogText, { ...notice.textBox, x: notice.textBox.x - notice.x, y: notice.textBox.y - notice.y });
    setText(dialogButton, notice.button || "");
    if (notice.buttonBox)
      place(dialogButton, { ...notice.buttonBox, x: notice.buttonBox.x - notice.x, y: notice.buttonBox.y - notice.y });
    dialog.hidden = false;
    return true;
  }

  function elementAt(index) {
    return index === -1 ? dialogButton : shown[index] || null;
  }

  // The page's focus follows the program's keyboard, unless the page's
  // focus is somewhere else altogether (the browser's own controls).
  function updateFocus(index) {
    focus = index;
    const active = document.activeElement;
    const ours = !active || active === document.body || active === canvas || layer.contains(active);
    const wanted = elementAt(index);
    if (ours && wanted && active !== wanted)
      wanted.focus({ preventScroll: true });
  }

  function indexOf(element) {
    if (element === dialogButton)
      return -1;
    return element && element.dataset && element.dataset.index !== undefined ? Number(element.dataset.index) : null;
  }

  // A screen reader moved the page's focus: the program's keyboard follows.
  layer.addEventListener("focusin", (event) => {
    const index = indexOf(event.target);
    if (program && index !== null && index !== focus)
      program.tervaloLayerFocus(index);
  });

  // Keys go to the program, as they would on its canvas; the browser keeps
  // its own (F6, Ctrl+L, and the like).
  for (const type of ["keydown", "keyup"]) {
    layer.addEventListener(type, (event) => {
      if (event.ctrlKey || event.altKey || event.metaKey || /^F\d+$/.test(event.key))
        return;
      event.preventDefault();
      event.stopPropagation();
      canvas.dispatchEvent(new KeyboardEvent(type, {
        key: event.key, code: event.code, location: event.location, repeat: event.repeat,
        shiftKey: event.shiftKey, keyCode: event.keyCode, which: event.which, charCode: event.charCode,
        bubbles: true, cancelable: true,
      }));
    });
  }

  // A pointer's event, handed to the canvas at the same place as the mouse:
  // Qt places the mouse right on a scaled canvas, and a touch wrong.
  function toCanvas(type, event) {
    canvas.dispatchEvent(new PointerEvent(type, {
      // The mouse's own id, which Qt captures; a touch as the mouse.
      pointerId: event.pointerType === "mouse" ? event.pointerId : 1, pointerType: "mouse", isPrimary: true,
      bubbles: true, cancelable: true, composed: true,
      clientX: event.clientX, clientY: event.clientY, screenX: event.screenX, screenY: event.screenY,
      button: type === "pointermove" ? -1 : 0,
      buttons: type === "pointerdown" ? event.buttons || 1 : event.buttons,
    }));
  }

  // The mouse and touches go to the canvas, at the same place; a click that
  // came with no pointer is a screen reader's press, handed to the program.
  let pointed = false;
  layer.addEventListener("mousedown", (event) => event.preventDefault());
  for (const type of ["pointerdown", "pointermove", "pointerup"]) {
    layer.addEventListener(type, (event) => {
      if (!event.isPrimary)
        return;
      event.stopPropagation();
      if (type === "pointerdown")
        pointed = true;
      toCanvas(type, event);
    });
  }
  layer.addEventListener("click", (event) => {
    event.preventDefault();
    const index = indexOf(event.target.closest("button"));
    if (pointed) {
      pointed = false;
      return;
    }
    if (program && index !== null)
      program.tervaloLayerPress(index);
  });

  window.tervaloLayer = {
    toCanvas,
    // The running program, once started: presses go to it from then on.
    connect(module) {
      program = module;
      // Qt makes its canvas editable, to take keys; they come through the
      // layer instead, and the canvas stays out of the screen reader's way.
      canvas.removeAttribute("contenteditable");
    },
    update(state) {
      updateElements(state.elements);
      updateNotice(state.notice);
      if (!layer.hidden) {
        updateFocus(state.focus);
        return;
      }
      // Shown once whole: a screen reader reads a live region's text as
      // news only when it changes, not as it is made. The focus a moment
      // later, once a screen reader has the page's new elements, so that it
      // says where the keyboard is.
      layer.hidden = false;
      focus = state.focus;
      setTimeout(() => updateFocus(focus), 200);
    },
  };
})();
