// @ts-check
// Starts Tervalo in the page: checks that the browser can run it (and says
// why not, and what to do, where it cannot), downloads it with a progress
// bar, and starts Qt in the page's screen (#lienzo), an
// element exactly its window's size; the page draws it scaled as one piece
// to fit the browser's window, centred, and tells the program the scale
// (tervalo.scale). What is done to the window reaches Qt through the layer
// over it (tervalo-layer.js).
"use strict";
// The page's one global, self.tervalo (ARCHITECTURE.md, "The web page and
// the program"), made by whichever of its scripts runs first.
self.tervalo = self.tervalo || {};

(function () {
  // Qt's container: it draws the program's screen in it.
  const container = document.getElementById("lienzo");
  // The window's size as it is designed (its layout's, as the build checks).
  const designed = { width: Number(container.dataset.width), height: Number(container.dataset.height) };
  const state = document.getElementById("estado");
  const message = document.getElementById("mensaje");
  const progress = /** @type {HTMLProgressElement} */ (document.getElementById("progreso"));
  const amount = document.getElementById("cuanto");
  const retry = document.getElementById("reintentar");
  const newsRegion = document.getElementById("anuncio");
  const layer = document.getElementById("capa");
  // Nothing of Qt's own takes the page's focus or reaches a screen reader:
  // what is seen of it is reached through the layer.
  window.tervalo.inert(container, true);

  const texts = {
    fromFile: "Esta carpeta de Tervalo no funciona abierta como archivo: los navegadores no cargan programas "
      + "desde el disco. Para abrirlo con doble clic, sin servidor y sin internet, usá tervalo.html, "
      + "Tervalo en un solo archivo. Esta carpeta se abre desde un servidor web, por ejemplo con "
      + "«python3 -m http.server» en ella, o desde la página de la escuela.",
    noWasm: "Este navegador no puede abrir Tervalo: no tiene WebAssembly, o lo tiene apagado. "
      + "Probá con otro navegador, o actualizá este.",
    tooOld: "Este navegador es demasiado antiguo para Tervalo. Actualizalo, o probá con otro: "
      + "sirven Chrome 87, Firefox 91 y Safari 15 (iPhone y iPad con iOS 15) o más nuevos.",
    download: "No se pudo descargar Tervalo. Revisá la conexión a internet y volvé a intentar.",
    stopped: "Tervalo se detuvo por un error al iniciarse. Volvé a intentar; si se repite, probá con otro navegador.",
    loading: "Cargando Tervalo…",
    starting: "Iniciando Tervalo…",
    ready: "Tervalo está listo.",
  };

  // Shows the step of the start-up, and tells it to screen readers; the
  // amount downloaded is only shown, as it changes many times a second.
  // Screen readers take no news from a page that is still loading: what
  // comes before it has loaded is told then.
  let news = "";
  function tell(text) {
    news = text;
    if (document.readyState === "complete")
      newsRegion.textContent = text;
  }
  window.addEventListener("load", () => {
    newsRegion.textContent = news;
  });
  // Where the page's style sheet was refused (a stricter policy, a server
  // that lost it), what is told to screen readers is still not shown as
  // well: the message is seen once, and said once.
  if (getComputedStyle(newsRegion).position !== "absolute") {
    Object.assign(newsRegion.style, { position: "absolute", width: "1px", height: "1px", overflow: "hidden",
                                      clipPath: "inset(50%)", whiteSpace: "nowrap" });
  }
  // Once it has failed, nothing later (the end of a download, the program)
  // takes the reason off the screen.
  let failed = false;
  function step(text) {
    if (failed)
      return;
    message.textContent = text;
    tell(text);
  }

  function megabytes(bytes) {
    return (bytes / 1e6).toLocaleString("es", { minimumFractionDigits: 1, maximumFractionDigits: 1 });
  }

  // Why it cannot start; Reintentar where trying again can help.
  function fail(text, { again = true } = {}) {
    if (failed)
      return;
    step(text);
    failed = true;
    container.hidden = true;
    layer.hidden = true;
    progress.hidden = true;
    amount.textContent = "";
    state.hidden = false;
    if (again) {
      retry.hidden = false;
      retry.focus();
    }
  }
  retry.addEventListener("click", () => location.reload());

  // What the program and its glue need of a browser, of what Chrome 87,
  // Firefox 91 and Safari 15 have: where one is missing, the browser is
  // older than that. The glue's 64-bit integers need BigInt64Array (Safari
  // 15); it is written in the language of 2021, which came with Promise.any
  // (Chrome 85, Firefox 79, Safari 14): a browser without it could not read
  // the glue.
  function tooOld() {
    return typeof BigInt64Array !== "function" || typeof Promise.any !== "function"
      || typeof ReadableStream !== "function" || typeof Response !== "function"
      || typeof WebAssembly.instantiate !== "function";
  }

  // The window, fitted whole into the browser's window and centred; the
  // layer for screen readers (tervalo-layer.js) over it. Zoomed in (Ctrl
  // and +), drawn larger as any page is, and the page scrolls; a pinch
  // enlarges the page as it is.
  const page = document.getElementById("pagina");
  const unzoomed = window.devicePixelRatio || 1;
  function fit() {
    const zoom = (window.devicePixelRatio || 1) / unzoomed;
    const scale = Math.min(window.innerWidth / designed.width, window.innerHeight / designed.height) * zoom;
    window.tervalo.scale = scale;
    const left = Math.max(0, (window.innerWidth - designed.width * scale) / 2) + "px";
    const top = Math.max(0, (window.innerHeight - designed.height * scale) / 2) + "px";
    for (const element of [container, layer]) {
      element.style.width = designed.width + "px";
      element.style.height = designed.height + "px";
      element.style.left = left;
      element.style.top = top;
      element.style.transform = "scale(" + scale + ")";
    }
    page.style.overflow = zoom > 1.01 ? "auto" : "hidden";
  }
  window.addEventListener("resize", fit);
  window.addEventListener("orientationchange", fit);
  // Inside another page's frame, the page may be laid out before the frame
  // has its size, and not always told when it gets it.
  new ResizeObserver(fit).observe(page);
  fit();

  // Qt measures its screen, and its windows in it, with
  // getBoundingClientRect, which gives them as drawn, scaled: Qt is told
  // them in the screen's own pixels instead, and only Qt (its calls come
  // from WebAssembly); anyone else measuring the page gets the truth.
  const drawnRect = Element.prototype.getBoundingClientRect;
  const ofScreen = (element) => element === container || container.contains(element.getRootNode().host || null);
  Element.prototype.getBoundingClientRect = function () {
    const drawn = drawnRect.call(this);
    if (!ofScreen(this) || !/wasm-function/.test(new Error().stack))
      return drawn;
    const origin = this === container ? drawn : drawnRect.call(container);
    const scale = origin.width / designed.width || 1;
    return new DOMRect(origin.left + (drawn.left - origin.left) / scale, origin.top + (drawn.top - origin.top) / scale,
                       drawn.width / scale, drawn.height / scale);
  };

  // The program, compiled as it comes (tervalo-fetch.js brings it
  // compressed from any server), the bar showing how much has come of what
  // the server sends: a few times a second, not at every piece, so that the
  // page's work leaves the browser free to take the download in.
  async function compileProgram(url, size) {
    const response = await window.tervalo.fetchProgram(url);
    if (!response.ok)
      throw new Error(url + ": " + response.status);
    const sent = response.sent || size;
    let received = 0;
    let shown = 0;
    const show = () => {
      const part = Math.min(received / size, 1);
      progress.value = part;
      amount.textContent = megabytes(part * sent) + " de " + megabytes(sent) + " MB";
    };
    const counted = window.tervalo.pipe(response.body, (piece, put) => {
      received += piece.length;
      put(piece);
      const now = Date.now();
      if (size > 0 && now - shown >= 250) {
        shown = now;
        show();
      }
    }, () => {
      if (size > 0)
        show();
      step(texts.starting);
      amount.textContent = "";
    });
    const program = new Response(counted, { headers: { "Content-Type": "application/wasm" } });
    if (WebAssembly.compileStreaming)
      return WebAssembly.compileStreaming(program);
    return WebAssembly.compile(await program.arrayBuffer());
  }

  // The window's pictures, decoded by the browser off its main thread while
  // the program downloads; the program takes their pixels as they are
  // (tervalo.pictures, by name without the file's kind, since the page may
  // carry the same pixels in another format than the program's) instead of
  // decoding them itself. One that the page carries (tervalo.html) is read
  // from the page.
  const carried = window.tervalo.carried || null;
  const kinds = { png: "png", jpg: "jpeg", webp: "webp" };
  async function picture(file) {
    const image = new Image();
    const inPage = carried && carried.files[file];
    image.src = inPage ? `data:image/${kinds[file.split(".").pop()]};base64,${inPage}` : file;
    await image.decode();
    const surface = document.createElement("canvas");
    surface.width = image.naturalWidth;
    surface.height = image.naturalHeight;
    const context = surface.getContext("2d", { willReadFrequently: true });
    context.drawImage(image, 0, 0);
    const pixels = context.getImageData(0, 0, surface.width, surface.height);
    window.tervalo.pictures[file.replace(/\.[^.]*$/, "")] = { width: pixels.width, height: pixels.height, data: pixels.data };
  }
  window.tervalo.pictures = {};

  function script(src) {
    if (carried && carried.scripts.includes(src))
      return Promise.resolve();
    return new Promise((resolve, reject) => {
      const element = document.createElement("script");
      element.src = src;
      element.onload = resolve;
      element.onerror = () => reject(new Error(src));
      document.head.appendChild(element);
    });
  }

  // Qt draws a notice's title bar in its shadow tree, naming for the title
  // a face only Macs have: elsewhere browsers fell back to their serif. The
  // page's own face there too: a rule added to Qt's own style sheet, as a
  // style element of the page's would be refused by a strict policy.
  function titlesInPageFace() {
    const qtScreen = [...container.children].find((child) => child.shadowRoot);
    const style = qtScreen && qtScreen.shadowRoot.querySelector("style");
    const sheet = style && style.sheet;
    if (sheet)
      sheet.insertRule(".qt-window .title-bar .window-name { font-family: inherit; }", sheet.cssRules.length);
  }

  async function start() {
    if (location.protocol === "file:" && !carried)
      return fail(texts.fromFile, { again: false });
    if (typeof WebAssembly !== "object")
      return fail(texts.noWasm, { again: false });
    if (tooOld())
      return fail(texts.tooOld, { again: false });
    step(texts.loading);
    let compiled;
    let program;
    try {
      // Unpacking gzip in script where the browser cannot.
      if (!window.tervalo.browserUnpacks)
        await script("fflate.js");
      const pictures = (container.dataset.pictures || "").split(" ").filter(Boolean).map(picture);
      [compiled] = await Promise.all([compileProgram("tervalo.wasm", Number(container.dataset.wasmSize)),
                                      script("tervalo.js"), ...pictures]);
    } catch (e) {
      console.warn(e);
      return fail(texts.download);
    }
    // Qt reads the screen's size as it starts: it must be laid out by then,
    // and is seen once the layer over it takes presses (tervalowhole).
    container.hidden = false;
    // An error of the program's while it starts stops it, and is said.
    const stopped = (event) => {
      console.warn(event.reason || event.error || event);
      fail(texts.stopped);
    };
    window.addEventListener("error", stopped);
    window.addEventListener("unhandledrejection", stopped);
    window.addEventListener("tervalowhole", () => {
      window.removeEventListener("error", stopped);
      window.removeEventListener("unhandledrejection", stopped);
    }, { once: true });
    try {
      program = await createQtAppInstance({
        qtContainerElements: [container],
        instantiateWasm(imports, done) {
          WebAssembly.instantiate(compiled, imports).then((instance) => {
            try {
              done(instance, compiled);
            } catch (e) {
              stopped(e);
            }
          }, stopped);
          return {};
        },
        locateFile: (file) => file,
        print: (text) => console.log(text),
        printErr: (text) => console.warn(text),
        onAbort: () => fail(texts.stopped),
      });
    } catch (e) {
      console.warn(e);
      return fail(texts.stopped);
    }
    if (failed)
      return;
    titlesInPageFace();
    // The page's focus goes to the window's element that has the keyboard,
    // as soon as the program has told which.
    window.tervalo.layer.connect(program);
  }

  // The window is seen only once the layer over it is whole: a press made
  // as soon as it is seen reaches its mark. That moment is marked for the
  // browser's own tools (a user timing, "tervalo-seen"): its canvas is
  // nothing they would take for the page's content.
  window.addEventListener("tervalowhole", () => {
    if (failed)
      return;
    container.style.visibility = "";
    performance.mark("tervalo-seen");
    state.hidden = true;
    tell(texts.ready);
    document.body.dataset.started = "yes";
  }, { once: true });
  container.style.visibility = "hidden";

  // Kept for a visit with no network, and installable as an app. Once the
  // window is whole (the layer over it shown), out of the way of its first
  // frames: the service worker then finds the files the page fetched in
  // the browser's cache, and the program comes over the network once.
  // Not inside a learning platform, whose page it is (tervalo-scorm.js).
  if ("serviceWorker" in navigator && location.protocol !== "file:" && !window.tervalo.scorm) {
    window.addEventListener("tervalowhole", () => {
      navigator.serviceWorker.register("sw.js").catch((e) => console.warn(e));
    }, { once: true });
  }

  start();
})();
