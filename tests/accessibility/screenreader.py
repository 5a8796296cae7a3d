"""Drives the running program through the accessibility bus only, as a
screen reader or a switch device does: finds every control by its role and
name, presses the marks, answers the notices, reads the total.

Usage, from tests/: python3 -m accessibility.screenreader
(with the program already running on the bus)
Prints what it read, one check a line, and a closing count."""

import subprocess
import time

import pyatspi
from gi.repository import Gio, GLib

from shared.checks import check, finish
from shared.wateruses import BY_MARK, LEGEND, TANK, USES

MARKS = {u["name"]: (u["mark"], u["litres"]) for u in USES}  # accessible name: (letters, litres)
SHOWER = BY_MARK["D"]["notice"]

spoken = []  # what a screen reader is told, in order


def pump(seconds, until=lambda: False):
    """Runs the bus's events for a while, or until the condition holds."""
    context = GLib.MainContext.default()
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        while context.pending():
            context.iteration(False)
        if until():
            return True
        time.sleep(0.02)
    return until()


def key(name):
    """Types a key into the program's window, given the X input focus first:
    there is no window manager to give it."""
    subprocess.run(["xdotool", "search", "--name", "^Tervalo Quiroval$", "windowfocus", "--sync", "key", name],
                   check=True)


def descendants(node):
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is None:
            continue
        yield child
        yield from descendants(child)


def application():
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.name == "tervalo":
            return app
    return None


def windows(app):
    found = []
    for i in range(app.childCount):
        try:
            window = app.getChildAtIndex(i)
        except GLib.GError:
            continue  # closed meanwhile
        if window is not None:
            found.append(window)
    return found


def find(app, role, name=None):
    for window in windows(app):
        for node in [window] + list(descendants(window)):
            if node.getRole() == role and (name is None or node.name == name):
                return node
    return None


def alerts(app):
    found = []
    for w in windows(app):
        try:
            if w.getRole() == pyatspi.ROLE_ALERT or any(n.getRole() == pyatspi.ROLE_ALERT for n in descendants(w)):
                found.append(w)
        except (GLib.GError, AttributeError):
            pass  # a notice that closed while it was being read
    return found


def showing(app, text):
    """Whether a notice with this text is open."""
    for window in alerts(app):
        try:
            if text in alert_text(window):
                return True
        except (GLib.GError, AttributeError):
            pass
    return False


def alert_text(alert):
    texts = [alert.name or "", alert.description or ""]
    for node in descendants(alert):
        if node.getRole() in (pyatspi.ROLE_LABEL, pyatspi.ROLE_STATIC):
            texts.append(node.name or "")
    return texts


def locale(app):
    """The language the application gives for its texts (AT-SPI's
    Application.GetLocale, which pyatspi does not offer)."""
    session = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    address = session.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress", None,
                                GLib.VariantType("(s)"), 0, -1, None).unpack()[0]
    bus = Gio.DBusConnection.new_for_address_sync(
        address, Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION)
    reply = bus.call_sync(app.app.bus_name, "/org/a11y/atspi/accessible/root", "org.a11y.atspi.Application",
                          "GetLocale", GLib.Variant("(u)", (0,)), GLib.VariantType("(s)"), 0, -1, None)
    return reply.unpack()[0]


def press(node):
    action = node.queryAction()
    for i in range(action.nActions):
        if action.getName(i) == "Press":
            spoken.append("pressed %s %s" % (node.getRoleName(), node.name))
            return action.doAction(i)
    return False


def answer_notice(app, expected):
    """Waits for a notice with the text, presses its OK; True if all went so."""
    if not pump(10, lambda: alerts(app)):
        return check("a notice appears: " + expected, False, "no alert")
    alert = alerts(app)[0]
    if alert.getRole() != pyatspi.ROLE_ALERT:
        alert = next(n for n in descendants(alert) if n.getRole() == pyatspi.ROLE_ALERT)
    texts = alert_text(alert)
    spoken.append("alert %r: %s" % (alert.name, " | ".join(t for t in texts if t)))
    check("the notice is an alert that says: " + expected, expected in texts, repr(texts))
    ok = next((n for n in descendants(alert) if n.getRole() == pyatspi.ROLE_PUSH_BUTTON), None)
    check("its OK button can be pressed", ok is not None and press(ok))
    return check("pressing OK closes it", pump(10, lambda: not showing(app, expected)))


def main():
    app = None
    pump(20, lambda: application() is not None and find(application(), pyatspi.ROLE_PUSH_BUTTON, "Reiniciar"))
    app = application()
    if not check("the program is on the accessibility bus", app is not None):
        return
    check("its texts are said to be Spanish (Argentina)", locale(app) == "es_AR", locale(app))
    frame = windows(app)[0]
    check("the window is a frame named by its title", frame.name == "Tervalo Quiroval"
          and frame.getRole() == pyatspi.ROLE_FRAME, "%s %s" % (frame.getRoleName(), frame.name))

    total_changes = []

    def on_name(event):
        if event.source.name is not None and event.source.getRole() == pyatspi.ROLE_LABEL:
            total_changes.append(event.source.name)
            spoken.append("name changed: %s" % event.source.name)

    pyatspi.Registry.registerEventListener(on_name, "object:property-change:accessible-name")

    # Every mark: a button by its legend name, its letters as description,
    # one action, and a keyboard stop.
    for name, (letters, _) in MARKS.items():
        mark = find(app, pyatspi.ROLE_PUSH_BUTTON, name)
        if not check("the mark %s is a button named %r" % (letters, name), mark is not None):
            continue
        check("  described by its letters %r" % letters, mark.description == letters, mark.description)
        check("  focusable", mark.getState().contains(pyatspi.STATE_FOCUSABLE))
        action = mark.queryAction()
        check("  with one action, Press", action.nActions == 1 and action.getName(0) == "Press")

    # Read in the order the eye reads the window, each child knowing its place.
    children = [frame.getChildAtIndex(i) for i in range(frame.childCount)]
    read = [(c.name or "").split("\n")[0] for c in children]
    in_legend = [BY_MARK[m]["name"] for m in LEGEND]
    expected = ["Bienvenidxs al proyecto ''Tervalo''", "Nombre: Quiroval", "LH: Limpieza de las habitaciones", "Casa",
                *in_legend, "Total de Agua que llevamos gastado:", "nada todavía", "Reiniciar",
                "<--- Aqui puedes presionar este boton para ", "Planeta de agua"]
    check("the window reads as the eye does: welcome, name, legend, the house and its marks in the legend's order, "
          "the total, Reiniciar and its pointer, the globe", read == expected, repr(read))
    check("  each child at its own index", [c.getIndexInParent() for c in children] == list(range(len(children))))

    images = [n for n in descendants(frame) if n.getRole() == pyatspi.ROLE_IMAGE]
    check("both pictures are images", len(images) == 2, str(len(images)))
    for image in images:
        check("  %r has a description: %s" % (image.name, image.description), bool(image.name and image.description))

    heading = find(app, pyatspi.ROLE_HEADING, "Total de Agua que llevamos gastado:")
    check("the total's heading is a heading", heading is not None)
    total = None
    for node in descendants(frame):
        for relation in node.getRelationSet():
            if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY and \
                    any(relation.getTarget(i) == heading for i in range(relation.getNTargets())):
                total = node
    if not check("the total is labelled by its heading", total is not None and heading is not None):
        return
    # Shown as "---", said in words.
    check("the total reads nada todavía at start", total.name == "nada todavía", total.name)
    reset = find(app, pyatspi.ROLE_PUSH_BUTTON, "Reiniciar")
    check("the button with the keyboard tells the total with its heading",
          reset.description == "Total de Agua que llevamos gastado: nada todavía", reset.description)
    for text in ("Bienvenidxs al proyecto ''Tervalo''", "Nombre: Quiroval", "BAC: Bacha"):
        check("a guidance text is readable: " + text,
              any(text in (n.name or "") for n in descendants(frame) if n.getRole() == pyatspi.ROLE_LABEL))

    # Tab from Reiniciar: the first mark of the legend takes the keyboard and
    # says so; the ring drawn round it is nothing a screen reader is shown.
    focused = []
    pyatspi.Registry.registerEventListener(
        lambda e: e.detail1 and focused.append(e.source.name), "object:state-changed:focused")
    before = sorted((n.getRoleName(), n.name) for n in descendants(frame))
    first = BY_MARK[LEGEND[0]]["name"]
    key("Tab")
    check("Tab gives the keyboard to the mark " + first,
          pump(5, lambda: focused[-1:] == [first]), repr(focused))
    lh = find(app, pyatspi.ROLE_PUSH_BUTTON, first)
    check("  which is then focused", lh.getState().contains(pyatspi.STATE_FOCUSED))
    after = sorted((n.getRoleName(), n.name) for n in descendants(frame))
    check("  and the window shows a screen reader nothing new", after == before,
          repr(set(after) - set(before)))
    key("shift+Tab")
    check("Shift+Tab gives it back to Reiniciar", pump(5, lambda: focused[-1:] == ["Reiniciar"]), repr(focused))

    # One full use of a mark, as a screen reader user makes it.
    shower = BY_MARK["D"]
    check("pressing " + shower["name"], press(find(app, pyatspi.ROLE_PUSH_BUTTON, shower["name"])))
    answer_notice(app, SHOWER)
    check("the total then reads 65", pump(5, lambda: total.name == "65"), total.name)
    check("and so does the button with the keyboard",
          reset.description == "Total de Agua que llevamos gastado: 65", reset.description)
    check("and its change was announced", pump(5, lambda: "65" in total_changes), str(total_changes))
    print("One use of a mark, as read: " + " / ".join(spoken))

    # Up to the tank: 65 + 350 + 75 * 3 = 640, then 5 and 5 more.
    for mark, expected_total in (("A", 415), ("LA", 490), ("LA", 565), ("LA", 640), ("L", 645)):
        name = BY_MARK[mark]["name"]
        press(find(app, pyatspi.ROLE_PUSH_BUTTON, name))
        if pump(10, lambda: alerts(app)):
            press(next(n for n in descendants(alerts(app)[0]) if n.getRole() == pyatspi.ROLE_PUSH_BUTTON))
            pump(10, lambda: not alerts(app))
        check("pressing %s brings the total to %d" % (name, expected_total),
              pump(5, lambda: total.name == str(expected_total)), total.name)
    basin = BY_MARK["L"]
    check("pressing %s at 645" % basin["name"], press(find(app, pyatspi.ROLE_PUSH_BUTTON, basin["name"])))
    answer_notice(app, basin["notice"])
    check("the total reads 650", pump(5, lambda: total.name == "650"), total.name)
    answer_notice(app, TANK)

    check("pressing Reiniciar", press(find(app, pyatspi.ROLE_PUSH_BUTTON, "Reiniciar")))
    check("the total reads nada todavía again", pump(5, lambda: total.name == "nada todavía"), total.name)


main()
finish()
