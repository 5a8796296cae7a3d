"""The site in Debian's WebKitGTK, the engine of Safari on every iPad: its
MiniBrowser driven over WebDriver (WebKitWebDriver), in the X server that
DISPLAY names. The program starts; every mark, clicked where it is drawn,
opens its notice, read from the page's dialog and seen on the screen; the
total follows, over the tank; Reiniciar empties it; the page's elements are
there, each over its mark; the keyboard reaches a mark and presses it;
served with the site's headers, its policy refuses nothing.

With PAGE, that file (tervalo.html, the site in one file) is opened as a
file instead, and no server is started: its own policy refuses nothing.

Usage, from tests/: python3 -m web.webkit path/to/site path/to/shots [PAGE]
(Debian's own Python)"""

import functools
import http.server
import pathlib
import re
import subprocess
import sys
import threading
import time

from selenium import webdriver
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.webkitgtk.options import Options

from shared.checks import check, finish
from shared.wateruses import RESET, TANK, USES

HERE = pathlib.Path(__file__).resolve().parent

HEADING = "Total de Agua que llevamos gastado:"
# Each mark: its letters, its name, its middle in the window's own pixels,
# its litres and its notice (tests/shared/wateruses.json); the tank's notice; the
# window's designed width (window/unit1.ui).
MARKS = [(u["mark"], u["name"], u["x"], u["y"], u["litres"], u["notice"]) for u in USES]
WIDTH = int(re.search(r"<width>(\d+)</width>", (HERE.parent.parent / "window" / "unit1.ui").read_text(encoding="utf-8")).group(1))

STATE = """
const dialog = document.querySelector("#capa [role=dialog]");
const heading = document.querySelector("#capa h2");
const active = document.activeElement;
return { focus: active ? active.textContent : "",
         dialog: dialog ? document.getElementById(dialog.querySelector("button").getAttribute("aria-describedby"))
                          .textContent : null,
         total: heading ? heading.textContent + " " + heading.nextElementSibling.textContent : null };
"""


# The headers the site is to be served with (web/headers.txt).
HEADERS = [line.split(": ", 1) for line in (HERE.parent.parent / "web" / "headers.txt").read_text(encoding="utf-8")
           .splitlines() if line and not line.startswith("#")]
REPORTS = "/policy-violation"


class SiteHandler(http.server.SimpleHTTPRequestHandler):
    """The site's files with its headers, the policy's reports kept in the
    server's violations."""

    def end_headers(self):
        for name, value in HEADERS:
            self.send_header(name, value + ("; report-uri " + REPORTS if name == "Content-Security-Policy" else ""))
        super().end_headers()

    def do_POST(self):  # pylint: disable=invalid-name
        body = self.rfile.read(int(self.headers.get("Content-Length", 0)))
        if self.path == REPORTS:
            self.server.violations.append(body.decode("utf-8", "replace"))
        self.send_response(204)
        self.end_headers()

    def log_message(self, *args):
        pass


def serve(site):
    handler = functools.partial(SiteHandler, directory=site)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    server.violations = []
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


# Every style element of the page and of Qt's shadow tree, as the start of
# its text and whether the browser took it (a refused one has no sheet).
STYLES = """
const screen = [...document.querySelectorAll("*")].find((element) => element.shadowRoot);
const styles = [...document.querySelectorAll("style"), ...(screen ? screen.shadowRoot.querySelectorAll("style") : [])];
return styles.map((style) => [style.textContent.slice(0, 40), !!style.sheet && style.sheet.cssRules.length > 0]);
"""
ADD_STYLE = """
const style = document.createElement("style");
style.textContent = "#refused { color: red; }";
document.head.appendChild(style);
return !!style.sheet;
"""


def policy_kept(driver, server):
    """Nothing refused under the policy, as the server was told or, for a
    file, as every style element was taken; and then, that a style
    element added to the page is refused, and told."""
    styles = driver.execute_script(STYLES)
    taken = driver.execute_script(ADD_STYLE)
    earlier = list(server.violations) if server else []
    told = earlier
    for _ in range(50):
        told = list(server.violations) if server else []
        if not server or len(told) > len(earlier):
            break
        time.sleep(0.1)
    check("under the policy every style element is taken (%d, Qt's among them) and nothing refused (%d told)"
          % (len(styles), len(earlier)),
          len(styles) >= (1 if server else 2) and all(ok for _, ok in styles) and not earlier,
          repr(styles) + " ".join(earlier)[:1500])
    check("and a style element added is refused" + (", and told" if server else ""),
          not taken and (not server or len(told) == len(earlier) + 1), repr(told[len(earlier):]))


def until(driver, test, seconds=10):
    """What the page tells a screen reader, once it passes the test."""
    end = time.monotonic() + seconds
    while True:
        now = driver.execute_script(STATE)
        if test(now) or time.monotonic() > end:
            return now
        time.sleep(0.1)


def canvas(driver):
    return driver.execute_script("""
        const r = Element.prototype.getBoundingClientRect.call(document.getElementById("lienzo"));
        return { x: r.x, y: r.y, scale: r.width / arguments[0] };""", WIDTH)


def click_at(driver, wx, wy):
    """A click where the window draws that point, as a mouse makes it."""
    c = canvas(driver)
    body = driver.find_element(By.TAG_NAME, "body")
    # From the body's middle, as WebDriver's actions count.
    size = driver.execute_script("return [innerWidth, innerHeight]")
    x = c["x"] + wx * c["scale"] - size[0] / 2
    y = c["y"] + wy * c["scale"] - size[1] / 2
    webdriver.ActionChains(driver).move_to_element_with_offset(body, int(x), int(y)).click().perform()


def drawn(shot_before, shot_after, box):
    """Whether the screen changed inside the box (x, y, width, height)."""
    crop = "%dx%d+%d+%d" % (box[2], box[3], box[0], box[1])
    out = subprocess.run(["compare", "-metric", "AE", "-extract", crop, shot_before, shot_after, "null:"],
                         capture_output=True, text=True)
    return float(out.stderr.split()[0] or 0) > 0.2 * box[2] * box[3]


def main(site, shots, page=None):
    # pylint: disable=too-many-locals,too-many-statements
    server = None if page else serve(site)
    url = pathlib.Path(page).resolve().as_uri() if page else "http://127.0.0.1:%d/" % server.server_address[1]
    shots = shots + ("/webkit-onefile" if page else "/webkit")
    options = Options()
    options.binary_location = "/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser"
    options.add_argument("--automation")
    driver = webdriver.WebKitGTK(executable_path="/usr/bin/WebKitWebDriver", options=options)
    try:
        version = driver.capabilities.get("browserVersion", "")
        check("WebKitGTK: " + version, version != "")
        driver.set_window_rect(0, 0, 1366, 768)
        driver.get(url)
        started = False
        for _ in range(600):
            started = driver.execute_script("return !!document.body.dataset.started")
            if started:
                break
            time.sleep(0.1)
        if not check("in WebKitGTK the program starts from %s" % url, started):
            return
        time.sleep(1.5)
        now = driver.execute_script(STATE)
        check("its total follows its heading, the empty total in words", now["total"] == HEADING + " nada todavía",
              repr(now))
        check("Reiniciar has the page's focus", now["focus"] == "Reiniciar", repr(now))

        c = canvas(driver)
        off = []
        for letters, name, wx, wy, _, _ in MARKS:
            found = [b for b in driver.find_elements(By.CSS_SELECTOR, "#ventana button") if b.text == name
                     or b.get_attribute("textContent") == name]
            box = found[0].rect if found else None
            x, y = c["x"] + wx * c["scale"], c["y"] + wy * c["scale"]
            if not box or not (box["x"] <= x <= box["x"] + box["width"] and box["y"] <= y <= box["y"] + box["height"]):
                off.append("%s %r" % (letters, box))
        check("each mark's element is there, named, and over the mark drawn", not off, "; ".join(off))

        # Each mark once, then the car again, over the tank.
        total = 0
        for letters, name, wx, wy, litres, text in MARKS + MARKS[-1:]:
            before = "%s-%s-before.png" % (shots, letters)
            driver.save_screenshot(before)
            click_at(driver, wx, wy)
            now = until(driver, lambda s: s["dialog"])
            box = driver.execute_script("""
                const r = document.querySelector("#capa [role=dialog]").getBoundingClientRect();
                return [r.x, r.y, r.width, r.height].map(Math.round);""")
            after = "%s-%s.png" % (shots, letters)
            seen = False
            for _ in range(20):
                driver.save_screenshot(after)
                seen = drawn(before, after, box)
                if seen:
                    break
                time.sleep(0.2)
            check("a click on %s opens its notice, drawn and read: %s" % (letters, text),
                  now["dialog"] == text and seen, repr(now))
            driver.switch_to.active_element.send_keys(Keys.ENTER)
            total += litres
            if total >= 650:
                now = until(driver, lambda s: s["dialog"] == TANK)
                check("then the tank's notice", now["dialog"] == TANK, repr(now))
                driver.switch_to.active_element.send_keys(Keys.ENTER)
            now = until(driver, lambda s: not s["dialog"] and s["total"] == "%s %d" % (HEADING, total))
            check("Enter closes it and the total says %d" % total,
                  not now["dialog"] and now["total"] == "%s %d" % (HEADING, total), repr(now))

        click_at(driver, *RESET)
        now = until(driver, lambda s: s["total"] == HEADING + " nada todavía")
        check("a click on Reiniciar empties the total", now["total"] == HEADING + " nada todavía", repr(now))

        # The keyboard: Tab from Reiniciar to the first mark of the legend,
        # Space on it.
        driver.switch_to.active_element.send_keys(Keys.TAB)
        now = until(driver, lambda s: s["focus"] != "Reiniciar")
        check("Tab takes the page's focus to the first mark of the legend",
              now["focus"] == "Limpieza de las habitaciones", repr(now))
        driver.switch_to.active_element.send_keys(Keys.SPACE)
        now = until(driver, lambda s: s["dialog"])
        check("Space on it opens its notice, the focus on OK", now["dialog"] == MARKS[5][5] and now["focus"] == "OK",
              repr(now))
        driver.switch_to.active_element.send_keys(Keys.ESCAPE)
        now = until(driver, lambda s: not s["dialog"] and s["focus"] == "Reiniciar")
        check("Escape closes it, the focus back on Reiniciar, the total 25",
              not now["dialog"] and now["focus"] == "Reiniciar" and now["total"] == HEADING + " 25", repr(now))
        policy_kept(driver, server)
    finally:
        driver.quit()
        if server:
            server.shutdown()


main(*sys.argv[1:4])
finish()
