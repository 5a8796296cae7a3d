"""Uses the running program with Orca as a blind user does, by keys alone,
and checks what Orca speaks, read from its debug log: the window and its
title; a mark found in flat review and clicked from it; the mark's notice;
once the notice is closed, the new total; after "Reiniciar", the empty one;
then a mark reached with Tab, by its name, and pressed with Space; one
clicked with the mouse; one reached with Shift+Tab and pressed with Enter,
and the tank's notice after it. Every notice's text is said once, however
the notice was opened.

Usage, from tests/: python3 -m accessibility.orca ORCA-DEBUG-LOG
(with Orca and the program running)
Prints what Orca said, one check a line, and a closing count."""

import subprocess
import sys

from shared.checks import check, finish
from shared.orcaspeech import Orca, heard, said_once
from shared.wateruses import BY_MARK, TANK

# The shower's mark: its name, and its line in the legend.
SHOWER_NAME = BY_MARK["D"]["name"]
SHOWER_LINE = "D: " + SHOWER_NAME

SHOWER = BY_MARK["D"]["notice"]
HEADING = "Total de Agua que llevamos gastado:"
CAR = BY_MARK["A"]["notice"]
CLEANING_NAME = BY_MARK["LH"]["name"]
CLEANING = BY_MARK["LH"]["notice"]


def open_notice(orca, keys):
    """Presses the keys that open a notice and takes what Orca says of it,
    up to its button."""
    return orca.after(keys, "OK")


def click(name):
    """Clicks the middle of the control with this accessible name, found
    on the accessibility bus, as a sighted helper or a pupil would."""
    import pyatspi  # Debian's own, like Orca's
    desktop = pyatspi.Registry.getDesktop(0)
    app = next(a for a in desktop if a is not None and a.name == "tervalo")
    found = pyatspi.findDescendant(app, lambda n: n.name == name and n.getRole() == pyatspi.ROLE_PUSH_BUTTON)
    box = found.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    subprocess.run(["xdotool", "mousemove", str(box.x + box.width // 2), str(box.y + box.height // 2),
                    "click", "1"], check=True)


def main(log):
    orca = Orca(log)
    # Orca 43 says "push button", Orca 48 "button".
    said = orca.listen("Reiniciar", 30)
    print("On start Orca says: " + " / ".join(said))
    check("the window is announced as a frame titled Tervalo Quiroval", heard(said, "Tervalo Quiroval frame"))
    check("with the button that has the keyboard", said[-1:] in (["Reiniciar push button."], ["Reiniciar button."]),
          repr(said[-1:]))
    said += orca.listen(HEADING, 3)
    check("and the total, heading and all, the empty one in words: " + HEADING + " nada todavía",
          heard(said, HEADING + " nada todavía"))

    said = orca.after(["Insert", "KP_Enter"], "Tervalo Quiroval")
    check("Orca's speak-title command says Tervalo Quiroval", said[-1:] == ["Tervalo Quiroval"], repr(said))

    # Flat review from the top of the window, line by line, to the line of
    # the shower's mark (the legend's line "D: Ducha" is not it); along it,
    # item by item (Orca 48: word by word), to the mark itself.
    orca.says(["Insert", "KP_Home"])
    lines = []
    for _ in range(20):
        said = orca.says(["KP_Page_Up"])
        lines += said
        if any(SHOWER_NAME in text and SHOWER_LINE not in text for text in said):
            break
    print("Flat review, line by line: " + " / ".join(lines))
    items = orca.says(["KP_Begin"])
    for key in ["KP_Left"] * 4 + ["KP_Right"] * 10:
        if items[-1:] == [SHOWER_NAME]:
            break
        items += orca.says([key])
    print("Along the line, item by item: " + " / ".join(items))
    if not check("flat review reaches the mark " + SHOWER_NAME, items[-1:] == [SHOWER_NAME], repr(items)):
        return

    # One full use of the mark: clicked from flat review, the notice read,
    # closed with Enter, then the new total.
    # Orca 43 checks that its synthesized click moved the pointer, and it
    # may look too soon, take the click for lost and click again, which
    # brings the main window up over the notice before Orca reads it. With
    # the pointer first routed to the mark (Orca+KP_Divide) the check holds.
    orca.says(["Insert", "KP_Divide"])
    use = open_notice(orca, ["KP_Divide"])
    said_once("clicked from flat review, it opens its notice", use, SHOWER)
    closed = orca.after(["Return"], HEADING + " 65")
    check("Enter closes the notice and Orca says the new total: " + HEADING + " 65",
          heard(closed, HEADING + " 65"), repr(closed))
    print("One use of a mark, as Orca says it: " + " / ".join(use + closed))

    reset = orca.after(["space"], HEADING + " nada todavía")
    check("Space on Reiniciar, and Orca says the empty total: " + HEADING + " nada todavía",
          heard(reset, HEADING + " nada todavía"), repr(reset))
    print("Reiniciar, as Orca says it: " + " / ".join(reset))

    # The keyboard alone: Tab from Reiniciar to the first mark of the legend,
    # which Orca names; Space presses it, and the total follows as before.
    tab = orca.after(["Tab"], CLEANING_NAME)
    check("Tab reaches the mark and Orca says its name: " + CLEANING_NAME, heard(tab, CLEANING_NAME), repr(tab))
    use = open_notice(orca, ["space"])
    said_once("Space on the mark opens its notice", use, CLEANING)
    closed = orca.after(["Return"], HEADING + " 25")
    check("Enter closes it, the keyboard is back on Reiniciar and Orca says the total: " + HEADING + " 25",
          heard(closed, HEADING + " 25"), repr(closed))
    print("A mark by the keyboard, as Orca says it: " + " / ".join(tab + use + closed))

    # The mouse: a click on the car's mark.
    click("Auto")
    use = orca.listen("OK")
    said_once("a mouse click on the mark opens its notice", use, CAR)
    # Its total is not checked: now and then Orca 48 reads Reiniciar's
    # description from before the change, handles the change after the
    # focus and drops it as not new (both in its log). The totals are
    # checked after the other notices.
    closed = orca.after(["Return"], HEADING)
    print("A mark by the mouse, as Orca says it: " + " / ".join(use + closed))

    # Shift+Tab from Reiniciar to the last mark, Enter on it, and its notice
    # closed: the tank is empty, and its notice is read as the first was.
    back = orca.after(["shift", "Tab"], "Auto")
    check("Shift+Tab from Reiniciar reaches the car's mark", heard(back, "Auto"), repr(back))
    use = open_notice(orca, ["Return"])
    said_once("Enter on the mark opens its notice", use, CAR)
    tank = open_notice(orca, ["Return"])
    said_once("closing it at 725 L opens the tank's notice", tank, TANK)
    closed = orca.after(["Return"], HEADING + " 725")
    check("and after Enter Orca says the total: " + HEADING + " 725", heard(closed, HEADING + " 725"), repr(closed))
    print("The tank emptied, as Orca says it: " + " / ".join(back + use + tank + closed))


if __name__ == "__main__":
    main(sys.argv[1])
    finish()
