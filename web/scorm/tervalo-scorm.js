// In a learning platform (the SCORM 1.2 package): the page tells the
// platform that the pupil has started, and that they are done once they
// have seen the notice of each of the window's eight uses. Nothing else is
// stored; the window and its total are the program's as everywhere. With
// no platform around, the page runs as the site does and says nothing.
"use strict";

(function () {
  // Inside a platform's frame the page keeps nothing of its own.
  window.tervaloScorm = true;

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

  const started = String(api.LMSInitialize("")) === "true";
  if (!started)
    return;
  let finished = false;
  const finish = () => {
    if (finished)
      return;
    finished = true;
    api.LMSFinish("");
  };
  window.addEventListener("pagehide", finish);
  window.addEventListener("unload", finish);

  // A pupil who has already finished stays finished.
  const done = () => ["completed", "passed"].includes(String(api.LMSGetValue("cmi.core.lesson_status")));
  let completed = done();
  if (!completed) {
    api.LMSSetValue("cmi.core.lesson_status", "incomplete");
    api.LMSCommit("");
  }

  // A use's notice is the one a press on the window opens; the empty tank's
  // opens as another notice closes, by a press on that notice.
  const layer = document.getElementById("capa");
  let onWindow = false;
  for (const type of ["pointerdown", "keydown", "click"]) {
    layer.addEventListener(type, (event) => {
      onWindow = !event.target.closest("[role=dialog]");
    }, true);
  }
  const seen = new Set();
  window.addEventListener("tervalonotice", (event) => {
    if (!onWindow || completed || finished)
      return;
    onWindow = false;
    seen.add(event.detail.text);
    if (seen.size < uses)
      return;
    completed = true;
    api.LMSSetValue("cmi.core.lesson_status", "completed");
    api.LMSCommit("");
  });
})();
