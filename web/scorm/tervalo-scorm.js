// @ts-check
// In a learning platform (the SCORM 1.2 package): the page tells the
// platform that the pupil has started, and that they are done once they
// have seen the notice of each of the window's eight uses, and as it goes,
// how long the visit took. Nothing else is stored; the window and its
// total are the program's as everywhere. With no platform around, the page
// runs as the site does and says nothing.
"use strict";
// The page's one global, self.tervalo (ARCHITECTURE.md, "The web page and
// the program"), made by whichever of its scripts runs first.
self.tervalo = self.tervalo || {};

(function () {
  // Inside a platform's frame the page keeps nothing of its own.
  window.tervalo.scorm = true;

  const uses = 8;

  // The platform's API, as SCORM 1.2 has a page find it: on the page's
  // window or one of its parents, else on the window that opened it and
  // its parents. A parent of another site cannot be read, and is not it.
  function apiFrom(start) {
    for (let win = start, steps = 0; win && steps < 8; steps++) {
      try {
        if (win.API)
          return win.API;
      } catch (e) {
        return null;
      }
      if (win.parent === win)
        return null;
      win = win.parent;
    }
    return null;
  }
  const api = apiFrom(window) || apiFrom(window.opener);
  if (!api)
    return;
  // Platforms leave out calls, or throw from them: the pupil's window never
  // minds. A call the API lacks, or that fails, answers "".
  const call = (name, ...args) => {
    try {
      return typeof api[name] === "function" ? String(api[name](...args)) : "";
    } catch (e) {
      return "";
    }
  };

  const started = call("LMSInitialize", "") === "true";
  if (!started)
    return;
  const since = Date.now();
  // SCORM 1.2's timespan: hours (at least two digits), minutes, seconds
  // with hundredths.
  const timespan = (ms) => {
    const hundredths = Math.floor(ms / 10);
    const two = (n) => (n < 10 ? "0" : "") + n;
    const seconds = Math.floor(hundredths / 100) % 60;
    const minutes = Math.floor(hundredths / 6000) % 60;
    const hours = Math.min(Math.floor(hundredths / 360000), 9999);
    return `${two(hours)}:${two(minutes)}:${two(seconds)}.${two(hundredths % 100)}`;
  };
  let finished = false;
  const finish = () => {
    if (finished)
      return;
    finished = true;
    call("LMSSetValue", "cmi.core.session_time", timespan(Date.now() - since));
    call("LMSFinish", "");
  };
  window.addEventListener("pagehide", finish);
  window.addEventListener("unload", finish);

  // A pupil who has already finished stays finished.
  const done = () => ["completed", "passed"].includes(call("LMSGetValue", "cmi.core.lesson_status"));
  let completed = done();
  if (!completed) {
    call("LMSSetValue", "cmi.core.lesson_status", "incomplete");
    call("LMSCommit", "");
  }

  // A use's notice is the one a press on the window opens; the empty tank's
  // opens as another notice closes, by a press on that notice.
  const layer = document.getElementById("capa");
  let onWindow = false;
  for (const type of ["pointerdown", "keydown", "click"]) {
    layer.addEventListener(type, (event) => {
      onWindow = !/** @type {Element} */ (event.target).closest("[role=dialog]");
    }, true);
  }
  const seen = new Set();
  window.addEventListener("tervalonotice", (/** @type {CustomEvent} */ event) => {
    if (!onWindow || completed || finished)
      return;
    onWindow = false;
    seen.add(event.detail.text);
    if (seen.size < uses)
      return;
    completed = true;
    call("LMSSetValue", "cmi.core.lesson_status", "completed");
    call("LMSCommit", "");
  });
})();
