// What the page's scripts, its service worker and the program share: the
// one global self.tervalo, and what passes through it (ARCHITECTURE.md, "The
// web page and the program"). Read by TypeScript's checker only; no
// browser loads it.

declare namespace Tervalo {
  /** A box in the window's pixels, from its top left corner. */
  interface Box {
    x: number;
    y: number;
    width: number;
    height: number;
  }

  /** One of the window's elements, as the program describes it. */
  interface Element extends Box {
    role: "button" | "image" | "heading" | "text";
    name: string;
    /** What a screen reader says after the name (Reiniciar's: the total). */
    description: string;
    hidden: boolean;
  }

  /** The open notice, its box the dialog's. */
  interface Notice extends Box {
    /** Counts the notices opened: a new one is a new dialog. */
    serial: number;
    title: string;
    text: string;
    textBox?: Box;
    button?: string;
    buttonBox?: Box;
  }

  /** The program's description of its window: `layer.update(state)`. */
  interface State {
    elements: Element[];
    notice: Notice | null;
    /** An element's index; -1 the notice's button, -2 nothing. */
    focus: number;
    /** The window's first and last stops for Tab, by index (null: none). */
    stops: { first: number | null; last: number | null };
  }

  /** What the program exports to the page (Qt's module). */
  interface Program {
    tervaloLayerPress(index: number): void;
    tervaloLayerFocus(index: number): void;
  }

  /** A picture decoded by the browser, for the program. */
  interface Picture {
    width: number;
    height: number;
    data: Uint8ClampedArray;
  }

  /** A response whose body is the program, and how much the server sends. */
  type ProgramResponse = Response & { sent: number };

  interface Shared {
    /** tervalo-inert.js: an element and what is in it out of reach, or back. */
    inert(element: HTMLElement, on: boolean): void;
    /** tervalo-fetch.js: a stream of what another brings, each piece through `each`. */
    pipe(body: ReadableStream<Uint8Array>, each: (piece: Uint8Array, put: (piece: Uint8Array) => void) => void,
         end?: (put: (piece: Uint8Array) => void) => void): ReadableStream<Uint8Array>;
    /** tervalo-fetch.js: the program's file, compressed whatever the server does. */
    fetchProgram(url: string, init?: RequestInit): Promise<ProgramResponse>;
    /** tervalo-fetch.js: whether the browser unpacks gzip itself. */
    browserUnpacks: boolean;
    /** tervalo-layer.js: the page's elements over the drawn window. */
    layer: { connect(program: Program): void; update(state: State): void };
    /** tervalo-page.js, read by the program: the window's scale in the page. */
    scale: number;
    /** tervalo-page.js, read by the program: the pictures, by name without the file's kind. */
    pictures: Record<string, Picture>;
    /** tervalo-scorm.js: inside a learning platform. */
    scorm: boolean;
    /** tervalo.html's own files (scripts/web/onefile.mjs): base64 by name, and its scripts. */
    carried?: { files: Record<string, string>; scripts: string[] };
  }
}

declare var tervalo: Tervalo.Shared;

/** The inflater, loaded only where the browser cannot unpack gzip. */
declare var fflate: { Gunzip: new (ondata: (piece: Uint8Array) => void) => { push(piece: Uint8Array, last?: boolean): void } };

/** Qt's glue (tervalo.js): starts the program. */
declare function createQtAppInstance(config: object): Promise<Tervalo.Program>;
